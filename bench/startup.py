"""Start-up time and memory of B, WebKit's MiniBrowser and surf on the same two pages.

Runs on the display in $DISPLAY (bench/startup.sh gives it a private Xvfb). Each round
runs every browser once, in an order that rotates from round to round; a first round
warms the file cache and the session's D-Bus services and is not counted.
"""

import argparse
import os
import queue
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
FOLDER_NAME = "startup-folder"
PAGE_FILE = "page.html"
PAGE_TITLE = "Startup Benchmark Page"
SUBFOLDERS = 20
TIMEOUT = 30.0
ROLES = ("UI", "web", "network", "other")


class TitleWatch:
    """bench's title_watch: every title any top-level window takes, with its time."""

    def __init__(self, program, verbose):
        self.verbose = verbose
        self.process = subprocess.Popen([program], stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise SystemExit("title_watch did not start")
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            when, window, title = (line.rstrip("\n").split(" ", 2) + [""])[:3]
            self.lines.put((int(when), window, title))

    def drain(self):
        while not self.lines.empty():
            self.lines.get_nowait()

    def wait(self, shows_page, since):
        """The time (ns) and window of the first title for which shows_page holds."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            try:
                when, window, title = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise RuntimeError("the page's name never showed in the title") from None
            if self.verbose:
                print(f"  {(when - since) / 1e6:8.1f} ms  {window}  {title}", file=sys.stderr)
            if shows_page(title):
                return when, window

    def close(self):
        self.process.terminate()
        self.process.wait()


def make_pages(root):
    """The folder shown (with a copy of b in it: B shows its program's folder) and the page."""
    folder = os.path.join(root, FOLDER_NAME)
    for i in range(SUBFOLDERS):
        os.makedirs(os.path.join(folder, f"folder-{i:02}"))
    with open(os.path.join(folder, PAGE_FILE), "w", encoding="utf-8") as page:
        page.write(f"<!doctype html><html><head><title>{PAGE_TITLE}</title></head>"
                   "<body><h1>Start-up</h1><p>A small local page.</p></body></html>\n")
    return folder


# How each browser's title names the page it shows. A folder listing has no title of
# its own: B shows the folder's name, the other two the folder's address.
def b_shows(name):
    return lambda title: title == name or title.startswith(name + "  ")


def minibrowser_shows(name):
    return lambda title: name in title


def surf_shows(name):
    # "[10%] @flags | NAME" while loading, "@flags | NAME" once loaded.
    return lambda title: name in title.partition(" | ")[2]


def process_tree(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rpartition(")")[2].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        todo.extend(children.get(current, []))
    return tree


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rpartition(")")[2].split()[0] != "Z"
    except OSError:
        return False


def role(pid, root):
    if pid == root:
        return "UI"
    try:
        with open(f"/proc/{pid}/comm") as comm:
            name = comm.read().strip()
    except OSError:
        return "other"
    for prefix, kind in (("WebKitWebProces", "web"), ("WebKitNetworkPr", "network")):
        if name.startswith(prefix):
            return kind
    return "other"


def memory_kib(pid):
    """PSS and RSS summed over the process and all its descendants, in KiB, and the PSS
    of each kind of process (UI, web, network, other)."""
    pss = rss = 0
    kinds = dict.fromkeys(ROLES, 0)
    for member in process_tree(pid):
        try:
            with open(f"/proc/{member}/smaps_rollup") as rollup:
                for line in rollup:
                    name, _, value = line.partition(":")
                    if name == "Pss":
                        pss += int(value.split()[0])
                        kinds[role(member, pid)] += int(value.split()[0])
                    elif name == "Rss":
                        rss += int(value.split()[0])
        except OSError:
            pass
    return pss, rss, kinds


class Run:
    """One browser process with an empty home folder of its own."""

    def __init__(self, command, scratch, extra_env):
        self.home = tempfile.mkdtemp(prefix="home-", dir=scratch)
        env = dict(os.environ, HOME=self.home, **extra_env)
        for variable in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"):
            env.pop(variable, None)
        self.log = open(os.path.join(self.home, "log"), "w")
        self.started = time.monotonic_ns()
        self.process = subprocess.Popen(command, env=env, stdout=self.log, stderr=self.log,
                                        start_new_session=True)

    def memory_after_a_second(self):
        time.sleep(1.0)
        return memory_kib(self.process.pid)

    def close(self):
        """Ends every process of the run and waits until all are gone, so that none
        shares pages with the next run's and skews its PSS."""
        members = process_tree(self.process.pid)
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        deadline = time.monotonic() + 5
        while any(alive(member) for member in members[1:]):
            if time.monotonic() > deadline:
                for member in members[1:]:
                    try:
                        os.kill(member, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                break
            time.sleep(0.02)
        self.log.close()


def run_tool(*command):
    subprocess.run(command, check=True, capture_output=True, timeout=30)


# How each browser is sent to the page once it shows the folder; the time runs from
# the last input that starts the navigation.
def b_go(window, page):
    run_tool("xdotool", "windowfocus", "--sync", window)
    run_tool("xdotool", "key", "--clearmodifiers", "ctrl+a")
    run_tool("xdotool", "type", "--delay", "2", page)
    entered = time.monotonic_ns()
    run_tool("xdotool", "key", "Return")
    return entered


def minibrowser_go(window, page):
    run_tool("xdotool", "windowfocus", "--sync", window)
    run_tool("xdotool", "key", "--clearmodifiers", "ctrl+l")
    run_tool("xdotool", "type", "--delay", "2", "file://" + page)
    entered = time.monotonic_ns()
    run_tool("xdotool", "key", "Return")
    return entered


def surf_go(window, page):
    # surf loads the address written into this property of its window.
    entered = time.monotonic_ns()
    run_tool("xprop", "-id", window, "-f", "_SURF_GO", "8u", "-set", "_SURF_GO", "file://" + page)
    return entered


class Browser:
    def __init__(self, command, shows, go, opens_folder_itself=False, env=None):
        self.command, self.shows, self.go = command, shows, go
        self.opens_folder_itself = opens_folder_itself
        self.env = env or {}

    def start(self, target, scratch):
        command = self.command if self.opens_folder_itself else [*self.command, target]
        return Run(command, scratch, self.env)


def measure(browser, folder, page, watch, scratch):
    """Start-up on the folder, then on to the page; and, for a browser that takes an
    address at start, start-up straight on the page."""
    results = {}
    watch.drain()
    run = browser.start("file://" + folder, scratch)
    try:
        shown, window = watch.wait(browser.shows(FOLDER_NAME), run.started)
        results["folder"] = ((shown - run.started) / 1e6, *run.memory_after_a_second())
        watch.drain()
        entered = browser.go(window, page)
        shown, _ = watch.wait(browser.shows(PAGE_TITLE), entered)
        results["navigate"] = ((shown - entered) / 1e6, *run.memory_after_a_second())
    finally:
        run.close()
    if browser.opens_folder_itself:
        folder_ms, navigate_ms = results["folder"][0], results["navigate"][0]
        results["page"] = (folder_ms + navigate_ms, *results["navigate"][1:])
        return results
    watch.drain()
    run = browser.start("file://" + page, scratch)
    try:
        shown, _ = watch.wait(browser.shows(PAGE_TITLE), run.started)
        results["page"] = ((shown - run.started) / 1e6, *run.memory_after_a_second())
    finally:
        run.close()
    return results


CASES = {
    "folder": "start-up on the folder, memory 1 s after",
    "navigate": "then on to the page (Enter or the like), memory 1 s after",
    "page": "start-up straight on the page (B: start-up on its folder + navigate)",
}
COMPARED = ("MiniBrowser", "surf")


def report(samples, rounds):
    print(f"\nTime until the window's title shows the page's name; memory summed over the "
          f"browser's processes.\nMedians of {rounds} rounds.")
    for case, meaning in CASES.items():
        print(f"\n{case}: {meaning}\n")
        print(f"{'browser':<16} {'time ms':>9} {'PSS MiB':>9} {'RSS MiB':>9}")
        medians = {}
        for browser, cases in samples.items():
            values = cases[case]
            medians[browser] = [statistics.median(v[k] for v in values) for k in range(3)]
            ms, pss, rss = medians[browser]
            print(f"{browser:<16} {ms:>9.1f} {pss / 1024:>9.1f} {rss / 1024:>9.1f}")
        best = [min(medians[other][k] for other in COMPARED) for k in range(3)]
        ratio = [medians["B"][k] / best[k] for k in range(3)]
        print(f"{'B / best other':<16} {ratio[0]:>9.2f} {ratio[1]:>9.2f} {ratio[2]:>9.2f}")

    print("\nPSS by process after start-up on the folder, MiB (medians)\n")
    print(f"{'browser':<16}" + "".join(f" {kind:>9}" for kind in ROLES))
    for browser, cases in samples.items():
        kinds = [statistics.median(v[3][kind] for v in cases["folder"]) / 1024 for kind in ROLES]
        print(f"{browser:<16}" + "".join(f" {kind:>9.1f}" for kind in kinds))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--b", required=True, help="the built b program")
    parser.add_argument("--title-watch", required=True)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    for program in (MINIBROWSER, shutil.which("surf") or "surf", shutil.which("xprop") or "xprop"):
        if not os.access(program, os.X_OK):
            raise SystemExit(f"missing {program}: run scripts/setup.sh --bench")

    scratch = tempfile.mkdtemp(prefix="b-bench-")
    watch = TitleWatch(args.title_watch, args.verbose)
    try:
        folder = make_pages(scratch)
        page = os.path.join(folder, PAGE_FILE)
        # B shows the folder that holds its program.
        b_copy = os.path.join(folder, "b")
        shutil.copy2(args.b, b_copy)
        browsers = {
            "B": Browser([b_copy], b_shows, b_go, opens_folder_itself=True),
            # The engine's web-process sandbox off: what B's sandbox costs.
            "B (no sandbox)": Browser([b_copy], b_shows, b_go, opens_folder_itself=True,
                                      env={"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS": "1"}),
            "MiniBrowser": Browser([MINIBROWSER], minibrowser_shows, minibrowser_go),
            "surf": Browser(["surf"], surf_shows, surf_go),
        }
        names = list(browsers)
        samples = {name: {} for name in names}
        for round_number in range(args.rounds + 1):
            shift = round_number % len(names)
            for name in names[shift:] + names[:shift]:
                result = measure(browsers[name], folder, page, watch, scratch)
                if args.verbose:
                    print(f"round {round_number} {name} {result}", file=sys.stderr)
                if round_number == 0:
                    continue
                for case, value in result.items():
                    samples[name].setdefault(case, []).append(value)
        report(samples, args.rounds)
    finally:
        watch.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
