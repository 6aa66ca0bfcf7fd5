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

    def __init__(self, command, scratch):
        self.home = tempfile.mkdtemp(prefix="home-", dir=scratch)
        env = dict(os.environ, HOME=self.home)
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
        for member in members[1:]:
            try:
                os.kill(member, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.log.close()


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, capture_output=True, timeout=30)


def measure_b(program, folder, page, watch, scratch):
    """B opens its program's folder; the page it reaches by the address box and Enter."""
    watch.drain()
    run = Run([program], scratch)
    try:
        shown, window = watch.wait(b_shows(FOLDER_NAME), run.started)
        folder_ms = (shown - run.started) / 1e6
        folder_memory = run.memory_after_a_second()
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "2", page)
        watch.drain()
        entered = time.monotonic_ns()
        xdotool("key", "Return")
        shown, _ = watch.wait(b_shows(PAGE_TITLE), entered)
        navigate_ms = (shown - entered) / 1e6
        page_memory = run.memory_after_a_second()
    finally:
        run.close()
    return {"folder": (folder_ms, *folder_memory),
            "page": (folder_ms + navigate_ms, *page_memory),
            "enter-to-page": (navigate_ms, *page_memory)}


def measure_other(command, shows, folder, page, watch, scratch):
    results = {}
    for case, target, name in (("folder", "file://" + folder, FOLDER_NAME),
                               ("page", "file://" + page, PAGE_TITLE)):
        watch.drain()
        run = Run([*command, target], scratch)
        try:
            shown, _ = watch.wait(shows(name), run.started)
            results[case] = ((shown - run.started) / 1e6, *run.memory_after_a_second())
        finally:
            run.close()
    return results


def report(samples, rounds):
    browsers = ("B", "MiniBrowser", "surf")
    print(f"\nStart-up to the page's name in the title, and memory 1 s later "
          f"(medians of {rounds} rounds)\n")
    print(f"{'page':<8} {'browser':<12} {'time ms':>9} {'PSS MiB':>9} {'RSS MiB':>9}")
    for case in ("folder", "page"):
        medians = {}
        for browser in browsers:
            values = samples[browser][case]
            medians[browser] = [statistics.median(v[k] for v in values) for k in range(3)]
            ms, pss, rss = medians[browser]
            print(f"{case:<8} {browser:<12} {ms:>9.1f} {pss / 1024:>9.1f} {rss / 1024:>9.1f}")
        best = [min(medians["MiniBrowser"][k], medians["surf"][k]) for k in range(3)]
        ratio = [medians["B"][k] / best[k] for k in range(3)]
        print(f"{case:<8} {'B / best':<12} {ratio[0]:>9.2f} {ratio[1]:>9.2f} {ratio[2]:>9.2f}")
    enter = [v[0] for v in samples["B"]["enter-to-page"]]
    print(f"\nB, Enter in the address box to the page's name: "
          f"median {statistics.median(enter):.1f} ms")
    print("B's 'page' time = its start-up to its folder + Enter to the page.")

    print(f"\nPSS by process, MiB (medians)\n")
    print(f"{'page':<8} {'browser':<12}" + "".join(f" {kind:>9}" for kind in ROLES))
    for case in ("folder", "page"):
        for browser in browsers:
            values = samples[browser][case]
            kinds = [statistics.median(v[3][kind] for v in values) / 1024 for kind in ROLES]
            print(f"{case:<8} {browser:<12}" + "".join(f" {kind:>9.1f}" for kind in kinds))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--b", required=True, help="the built b program")
    parser.add_argument("--title-watch", required=True)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    for program in (MINIBROWSER, shutil.which("surf") or "surf"):
        if not os.access(program, os.X_OK):
            raise SystemExit(f"missing {program}: run scripts/setup-bench.sh")

    scratch = tempfile.mkdtemp(prefix="b-bench-")
    watch = TitleWatch(args.title_watch, args.verbose)
    try:
        folder = make_pages(scratch)
        page = os.path.join(folder, PAGE_FILE)
        b_copy = os.path.join(folder, "b")
        shutil.copy2(args.b, b_copy)
        browsers = {
            "B": lambda: measure_b(b_copy, folder, page, watch, scratch),
            "MiniBrowser": lambda: measure_other([MINIBROWSER], minibrowser_shows,
                                                 folder, page, watch, scratch),
            "surf": lambda: measure_other(["surf"], surf_shows, folder, page, watch, scratch),
        }
        names = list(browsers)
        samples = {name: {} for name in names}
        for round_number in range(args.rounds + 1):
            order = names[round_number % 3:] + names[:round_number % 3]
            for name in order:
                result = browsers[name]()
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
