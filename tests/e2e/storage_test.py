"""The built browser stores nothing: pages that set cookies and fill their storage leave
the home folder empty once the window is closed. And its web process runs in the
engine's sandbox."""

import os
import shutil
import tempfile
import unittest

import program_probe
from recording_server import Answer, RecordingServer, page
from session import BrowserSession, wait_for

SECRET = "b-secret-2718281828"
STORE_PAGE = f"""<title>Store</title><script>
localStorage.setItem('kept', '{SECRET}');
sessionStorage.setItem('kept', '{SECRET}');
document.cookie = 'script_cookie={SECRET}; max-age=31536000';
const open = indexedDB.open('b-db', 1);
open.onupgradeneeded = () => open.result.createObjectStore('things');
open.onsuccess = () => {{
  const store = open.result.transaction('things', 'readwrite').objectStore('things');
  store.put('{SECRET}', 'kept').onsuccess = () => {{ document.title = 'Stored'; }};
}};
open.onerror = () => {{ document.title = 'Stored'; }};
</script>"""
# Reads back what the first page kept, on the same site, in the same run.
READ_PAGE = """<title>Read</title><script>
new Image().src = '/report?local=' + localStorage.getItem('kept') +
  '&cookie=' + encodeURIComponent(document.cookie);
</script>"""
# Runtime files the engine's sandbox and the settings client place in the runtime folder,
# which is the cache folder when XDG_RUNTIME_DIR is not set. They hold no page data.
RUNTIME_FILES = (".cache/.flatpak/webkit-", ".cache/webkitgtk/", ".cache/dconf/user")
RUNTIME_FOLDERS = {".cache", ".cache/.flatpak", ".cache/webkitgtk", ".cache/dconf"}


def files_under(folder):
    found = []
    for root, folders, files in os.walk(folder):
        found += [os.path.relpath(os.path.join(root, name), folder) for name in folders + files]
    return sorted(found)


def contents_hold(folder, text):
    for name in files_under(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as stored:
                if text.encode() in stored.read():
                    return True
    return False


class StorageTest(unittest.TestCase):
    def setUp(self):
        self.server = RecordingServer()
        self.addCleanup(self.server.close)
        self.server.route("/store.html", lambda request: Answer(STORE_PAGE, headers=[
            ("Set-Cookie", f"header_cookie={SECRET}; Max-Age=31536000; Path=/")]))
        self.server.route("/read.html", page(READ_PAGE))
        self.server.route("/report", page("", status=204))
        self.saved_runtime = os.environ.get("XDG_RUNTIME_DIR")
        self.addCleanup(self.restore_runtime)

    def restore_runtime(self):
        os.environ.pop("XDG_RUNTIME_DIR", None)
        if self.saved_runtime is not None:
            os.environ["XDG_RUNTIME_DIR"] = self.saved_runtime

    def start(self):
        browser = BrowserSession(os.environ["B_PROGRAM"])
        self.addCleanup(browser.close)
        self.assertEqual(browser.wait_started(), browser.startup_title)
        return browser

    def browse_and_close(self, browser):
        """Visits pages that keep data, checks the data was kept in this run, closes."""
        browser.enter_address(self.server.url("store.html"))
        self.assertEqual(browser.wait_title("Stored  Done"), "Stored  Done")
        browser.enter_address(self.server.url("read.html"))
        self.assertTrue(wait_for(lambda: self.server.recorded("/report")))
        report = self.server.recorded("/report")[0]
        self.assertEqual(report.query.get("local"), SECRET)
        self.assertIn(f"script_cookie={SECRET}", report.query.get("cookie", ""))
        self.assertIn(f"header_cookie={SECRET}", report.headers.get("Cookie", ""))
        program_probe.close_window(browser.window)
        self.assertTrue(wait_for(lambda: browser.process.poll() is not None, 20))
        self.assertEqual(browser.process.returncode, 0)

    def test_home_stays_empty_with_a_runtime_folder(self):
        runtime = tempfile.mkdtemp(prefix="b-runtime-")
        self.addCleanup(shutil.rmtree, runtime, True)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        browser = self.start()
        self.browse_and_close(browser)
        self.assertEqual(files_under(browser.home), [])
        self.assertFalse(contents_hold(runtime, SECRET))

    def test_without_a_runtime_folder_only_runtime_files_appear(self):
        os.environ.pop("XDG_RUNTIME_DIR", None)
        browser = self.start()
        self.browse_and_close(browser)
        stray = [name for name in files_under(browser.home)
                 if name not in RUNTIME_FOLDERS and not name.startswith(RUNTIME_FILES)]
        self.assertEqual(stray, [])
        self.assertFalse(contents_hold(browser.home, SECRET))

    def test_data_folders_default_into_the_home_folder(self):
        # The check above covers every place the engine would keep data by default:
        # the XDG folders are not set, so they all lie in the home folder.
        browser = self.start()
        environment = program_probe.environment(browser.process.pid)
        self.assertEqual(environment["HOME"], browser.home)
        for variable in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                         "XDG_STATE_HOME"):
            self.assertNotIn(variable, environment)

    def test_web_process_runs_in_the_sandbox(self):
        outside = tempfile.mkdtemp(prefix="b-outside-")
        self.addCleanup(shutil.rmtree, outside, True)
        marker = os.path.join(outside, "marker.txt")
        with open(marker, "w", encoding="utf-8") as visible_here:
            visible_here.write("outside the sandbox")
        browser = self.start()
        ui = browser.process.pid
        web = wait_for(lambda: program_probe.web_processes(ui))
        self.assertTrue(web)
        for pid in web:
            # Started through bubblewrap, in mount and pid namespaces of its own.
            self.assertEqual(program_probe.command_name(program_probe.parent(pid)), "bwrap")
            self.assertNotEqual(program_probe.namespace(pid, "mnt"),
                                program_probe.namespace(ui, "mnt"))
            self.assertNotEqual(program_probe.namespace(pid, "pid"),
                                program_probe.namespace(ui, "pid"))
            self.assertEqual(len(program_probe.nested_pids(pid)), 2)
            # It sees a file system of its own: not the files of this machine's users.
            self.assertTrue(os.path.exists(marker))
            for path in (marker, os.environ["B_PROGRAM"], "/root"):
                self.assertFalse(os.path.exists(f"/proc/{pid}/root{path}"), path)


if __name__ == "__main__":
    unittest.main()
