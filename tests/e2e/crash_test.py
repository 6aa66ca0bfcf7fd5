"""The engine's web process dies under the running browser: the window stays, says that
the page went away, and the next address typed loads."""

import os
import signal
import unittest

import program_probe
from recording_server import Answer, RecordingServer, page
from session import BrowserSession, wait_for


class CrashTest(unittest.TestCase):
    def setUp(self):
        self.server = RecordingServer()
        self.addCleanup(self.server.close)
        self.server.route("/alpha.html", page("<title>Alpha</title><p>alpha</p>"))
        self.server.route("/slow.html", lambda request: Answer(
            "<title>Slow</title><p>" + "slow " * 1000, stall_after=100))
        self.browser = BrowserSession(os.environ["B_PROGRAM"])
        self.addCleanup(self.browser.close)
        self.assertEqual(self.browser.wait_started(), self.browser.startup_title)

    def kill_web_processes(self):
        victims = wait_for(lambda: program_probe.web_processes(self.browser.process.pid))
        self.assertTrue(victims, "no web process to kill")
        for pid in victims:
            os.kill(pid, signal.SIGKILL)
        return victims

    def test_killed_web_process_is_reported_and_the_next_address_loads(self):
        cases = [("after the load", "alpha.html", "Alpha  Done"),
                 ("during the load", "slow.html", None)]
        for name, path, loaded_title in cases:
            with self.subTest(name):
                self.browser.enter_address(self.server.url(path))
                if loaded_title:
                    self.assertEqual(self.browser.wait_title(loaded_title), loaded_title)
                else:
                    self.assertTrue(wait_for(lambda: self.server.count("/" + path) > 0))
                title_before = self.browser.title()
                windows_before = program_probe.x_windows(self.browser.process.pid, True)
                victims = self.kill_web_processes()

                # The window stays and its title carries a message about the page.
                changed = wait_for(lambda: self.browser.title() != title_before)
                title = self.browser.title()
                self.assertTrue(changed, title)
                self.assertTrue(self.browser.alive())
                self.assertEqual(program_probe.x_windows(self.browser.process.pid, True),
                                 windows_before)
                status = title.partition("  ")[2]
                self.assertTrue(status, title)
                self.assertNotEqual(status, "Done")
                self.assertFalse(status.startswith("Opening page"), title)

                self.browser.enter_address(self.server.url("alpha.html") + "?" + name[:6])
                self.assertEqual(self.browser.wait_title("Alpha  Done"), "Alpha  Done")
                fresh = program_probe.web_processes(self.browser.process.pid)
                self.assertTrue(fresh)
                self.assertFalse(set(fresh) & set(victims))
        self.assertEqual(self.browser.error_lines(), [])


if __name__ == "__main__":
    unittest.main()
