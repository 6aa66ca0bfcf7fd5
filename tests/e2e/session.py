"""Starts the built browser on the test's display and drives it with real input."""

import os
import shutil
import subprocess
import tempfile
import time


def wait_for(condition, timeout=20.0, interval=0.05):
    """Polls `condition` until it returns a true value or `timeout` seconds pass."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True,
                          text=True, timeout=30).stdout.strip()


class LoopbackServer:
    """The project's loopback_server serving a folder of pages on 127.0.0.1."""

    def __init__(self, program, pages):
        self.root = tempfile.mkdtemp(prefix="b-pages-")
        for name, body in pages.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as page:
                page.write(body)
        self.process = subprocess.Popen([program, "--root", self.root],
                                        stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline())

    def url(self, path):
        return f"http://127.0.0.1:{self.port}/{path.lstrip('/')}"

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        shutil.rmtree(self.root, ignore_errors=True)


class BrowserSession:
    """One run of the browser with an empty home folder of its own."""

    def __init__(self, program):
        # It starts on the folder that holds the program, named after that folder.
        self.startup_title = os.path.basename(os.path.dirname(program)) + "  Done"
        self.home = tempfile.mkdtemp(prefix="b-home-")
        env = dict(os.environ, HOME=self.home)
        for variable in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"):
            env.pop(variable, None)
        self.stderr = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([program], env=env, stderr=self.stderr)
        # A machine busy with other tests may take a while to start the engine.
        found = wait_for(lambda: self._window_of(self.process.pid), timeout=90)
        if not found:
            self.close()
            raise AssertionError("the browser's window did not appear")
        self.window = found

    def _window_of(self, pid):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                                capture_output=True, text=True)
        windows = result.stdout.split()
        return windows[-1] if windows else None

    def title(self):
        return xdotool("getwindowname", self.window)

    def wait_title(self, expected, timeout=60.0):
        """Waits until the title equals `expected`; returns the last title seen."""
        wait_for(lambda: self.title() == expected, timeout)
        return self.title()

    def wait_started(self):
        """Waits until the start-up folder is shown; returns the title then."""
        return self.wait_title(self.startup_title)

    def focus(self):
        xdotool("windowfocus", "--sync", self.window)

    def key(self, *keys):
        self.focus()
        xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.focus()
        xdotool("type", "--delay", "5", text)

    def enter_address(self, address):
        """Types `address` into the address box, replacing its text, and presses Enter."""
        # Enter leaves the focus in the page: click into the address box first.
        self.click(150, 40)
        self.key("ctrl+a")
        self.type(address)
        self.key("Return")

    def geometry(self):
        """The window's position and size on screen, in pixels."""
        values = {}
        for line in xdotool("getwindowgeometry", "--shell", self.window).splitlines():
            name, _, value = line.partition("=")
            values[name] = int(value)
        return values

    def click(self, x, y, button="1", repeat=1):
        """Clicks at (x, y) relative to the window's top left corner."""
        origin = self.geometry()
        self.focus()
        xdotool("mousemove", str(origin["X"] + x), str(origin["Y"] + y))
        xdotool("click", "--repeat", str(repeat), "--delay", "80", button)

    def error_lines(self):
        self.stderr.seek(0)
        return [line for line in self.stderr.read().splitlines() if line.startswith("B: ")]

    def alive(self):
        return self.process.poll() is None

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.stderr.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def resize(self, width, height):
        """Sets the window's outer size in pixels; there is no window manager to ask."""
        xdotool("windowsize", self.window, str(width), str(height))

    def click_screen(self, x, y, repeat=1):
        """Clicks at (x, y) on the screen, where AT-SPI places things."""
        self.focus()
        xdotool("mousemove", str(x), str(y))
        xdotool("click", "--repeat", str(repeat), "--delay", "80", "1")

    def scroll_screen(self, x, y, down, times=1):
        """Turns the wheel with the pointer at (x, y) on the screen."""
        self.focus()
        xdotool("mousemove", str(x), str(y))
        xdotool("click", "--repeat", str(times), "--delay", "20", "5" if down else "4")

    def other_windows(self):
        """The browser's visible windows besides the main one: message boxes, menus."""
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                 str(self.process.pid)], capture_output=True, text=True)
        return [window for window in result.stdout.split() if window != self.window]

    def window_name(self, window):
        return xdotool("getwindowname", window)

    def key_in(self, window, *keys):
        """Presses keys with the focus on `window`, one of other_windows()."""
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--clearmodifiers", *keys)
