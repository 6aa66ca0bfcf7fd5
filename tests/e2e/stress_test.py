"""Random real input on the built browser's window, bounded in time and count.

Typed addresses of loopback pages, the Explorer switch, sizes down to 1 x 1, clicks and
double-clicks anywhere (tree rows included) while pages load. Afterwards the window
must still answer, the address list must hold each address once, and stderr may hold
only the heights that the layout computes below zero while the window is shorter than
the address box. B_STRESS_SEED repeats a run; the seed is printed.
"""

import collections
import os
import random
import re
import shutil
import tempfile
import time
import unittest

import pyatspi

from accessibility import OFF_SCREEN, Widgets
from session import BrowserSession, LoopbackServer, wait_for, xdotool

SEED = int(os.environ.get("B_STRESS_SEED", "20240611"))
EVENTS = 3000
SECONDS = 90.0
HANG = 30.0
SCREEN = (1280, 1024)


def page(number):
    links = "".join(f"<p style='margin:40px'><a href='page{(number + step) % 8}.html'>"
                    f"to {(number + step) % 8}</a></p>" for step in range(1, 8))
    extra = ""
    if number % 3 == 0:
        extra += f"<iframe src='page{(number + 1) % 8}.html' width=200 height=150></iframe>"
    if number % 4 == 1:
        extra += "<a href='#down'>anchor</a><div style='height:3000px'></div><p id=down>down</p>"
    if number == 2:
        extra += "<script>history.pushState({}, '', 'pushed2.html')</script>"
    return f"<title>Page {number}</title><h1>Page {number}</h1>{links}{extra}"


PAGES = {f"page{number}.html": page(number) for number in range(8)}
PAGES["pushed2.html"] = page(2).replace("<script>", "<!--").replace("</script>", "-->")
PAGES["final.html"] = "<title>Final</title><p>Still answering</p>"

# What the layout may report: a pane's height computed below zero.
REFUSED_HEIGHT = re.compile(
    r"B: (Form_Resize|mnuTree_Click): Invalid height: -[0-9.]+ \(must not be negative\)")


class StressTest(unittest.TestCase):
    def setUp(self):
        self.server = LoopbackServer(os.environ["B_LOOPBACK_SERVER"], PAGES)
        self.addCleanup(self.server.close)
        self.browser = BrowserSession(os.environ["B_PROGRAM"])
        self.addCleanup(self.browser.close)
        self.widgets = Widgets(self.browser.process.pid)
        self.assertEqual(self.browser.wait_started(), self.browser.startup_title)
        frame = self.widgets.main_frame()
        # The heights that decide whether the layout may refuse one.
        self.menu_height = self._height(frame, "menu bar")
        self.address_height = self._height(frame, "combo box")
        # The area below the menu bar, where the controls are placed.
        self.area = pyatspi.findDescendant(frame, lambda node: node.getRoleName() == "panel", True)
        # A folder below /tmp that goes away halfway: its node, if the tree got one,
        # then answers a double-click with "NO MEDIA".
        self.doomed = tempfile.mkdtemp(prefix="b-stress-", dir="/tmp")
        os.mkdir(os.path.join(self.doomed, "inner"))
        self.addCleanup(shutil.rmtree, self.doomed, True)
        # Without a window manager the window stays where it is: one origin serves.
        origin = self.browser.geometry()
        self.origin = (origin["X"], origin["Y"])
        self.browser.focus()
        self.rng = random.Random(SEED)
        self.size = (419, 425)
        self.tree_shown = False
        self.log = collections.deque(maxlen=25)
        self.errors_seen = 0
        self.message_boxes = 0

    @staticmethod
    def _height(frame, role):
        found = pyatspi.findDescendant(frame, lambda node: node.getRoleName() == role)
        return found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height

    def where(self):
        return f"seed {SEED}, last events: {list(self.log)}"

    # The events, each one xdotool run or two so that many fit in the time.

    def click(self, x, y, repeat=1, screen=False):
        if not screen:
            x, y = x + self.origin[0], y + self.origin[1]
        xdotool("mousemove", str(x), str(y), "click", "--repeat", str(repeat), "--delay", "80", "1")

    def key(self, key):
        xdotool("key", "--clearmodifiers", key)

    def type_address(self):
        name = self.rng.choice(sorted(PAGES))
        address = self.server.url(name)
        if self.rng.random() < 0.5:
            address = address[len("http://"):]
        width, _ = self.size
        # Where the address box is while the window is big enough; elsewhere it types
        # into whatever is there, which is part of the test.
        self.click(max(1, min(width - 40, 120)), self.menu_height + 8)
        xdotool("key", "--clearmodifiers", "ctrl+a", "type", "--delay", "2", address)
        self.key("Return")
        return f"type {address}"

    def switch_tree(self):
        self.key("alt+e")
        self.tree_shown = not self.tree_shown
        return "alt+e"

    def resize(self):
        choice = self.rng.random()
        width, height = self.size
        if choice < 0.15:
            size = (1, 1)
        elif choice < 0.4:
            # Around the address box's height, where the layout computes heights
            # below zero once the panes have followed the window down.
            low = self.menu_height + 1
            size = (width, self.rng.randint(low, low + self.address_height + 20))
        elif choice < 0.55:
            # Less than the address box's height at a time: the panes follow.
            size = (width, max(1, height - self.rng.randint(1, 20)))
        else:
            size = (self.rng.randint(1, SCREEN[0]), self.rng.randint(1, SCREEN[1]))
        self.browser.resize(*size)
        self.size = size
        return f"resize {size}"

    def staircase(self):
        """Grows the window, then shrinks it in steps smaller than the address box down
        to a few pixels: the panes follow each step until their heights would go below
        zero."""
        width, _ = self.size
        start = self.rng.randint(150, 600)
        target = self.rng.randint(1, self.menu_height + self.address_height + 10)
        step = self.rng.randint(5, self.address_height - 2)
        for height in [*range(start, target, -step), target]:
            self.browser.resize(width, height)
            # Each step laid out before the next, or GTK would take them as one jump.
            # GTK gives the area one pixel at least.
            wait_for(lambda: self.inner_height() == max(1, height - self.menu_height), 5)
        self.size = (width, target)
        return f"staircase {start} -> {target} by {step} at width {width}"

    def inner_height(self):
        return self.area.queryComponent().getExtents(0).height

    def click_anywhere(self):
        width, height = self.size
        x, y = self.rng.randrange(width), self.rng.randrange(height)
        repeat = self.rng.choice([1, 1, 2])
        self.click(x, y, repeat)
        return f"click x{repeat} at {(x, y)}"

    def click_tree_row(self):
        box = self.widgets.tree_box()
        rows = self.widgets.row_count()
        if not self.tree_shown or box.width < 4 or box.height < 4 or rows == 0:
            return self.click_anywhere()
        row = self.widgets.row(self.rng.randrange(rows))
        x, y = min(row.x + 4, box.x + box.width - 2), row.y + row.height // 2
        if row.y == OFF_SCREEN or not box.y <= y < box.y + box.height:
            # A row scrolled away: somewhere in the pane instead.
            x = self.rng.randrange(box.x, box.x + box.width)
            y = self.rng.randrange(box.y, box.y + box.height)
        repeat = self.rng.choice([1, 1, 2])
        self.click(x, y, repeat, screen=True)
        if self.rng.random() < 0.3:
            self.key("plus")
        return f"tree click x{repeat} at {(x, y)} ({row.text!r})"

    def press_key(self):
        key = self.rng.choice(["Down", "Up", "plus", "minus", "Tab", "Return", "Escape"])
        self.key(key)
        return f"key {key}"

    def close_popups(self):
        """Closes message boxes with Return and every other popup with Escape."""
        windows = self.browser.other_windows()
        for window in windows:
            boxes = self.widgets.message_boxes()
            is_box = any("NO MEDIA" in texts for _, texts in boxes)
            self.message_boxes += is_box
            self.log.append(f"close {'NO MEDIA' if is_box else 'popup'} {window}")
            try:
                self.browser.key_in(window, "Return" if is_box else "Escape")
            except Exception as failure:  # the popup may close by itself meanwhile
                self.log.append(f"closing failed: {failure}")
        if windows:
            self.browser.focus()

    def check_stderr(self):
        lines = self.browser.error_lines()
        new, self.errors_seen = lines[self.errors_seen:], len(lines)
        if not new:
            return
        inner = self.browser.geometry()["HEIGHT"] - self.menu_height
        for line in new:
            self.assertRegex(line, REFUSED_HEIGHT, self.where())
            self.assertLess(inner, self.address_height + 1, f"{line} at {self.size}; {self.where()}")

    def answers(self):
        try:
            return self.widgets.title() is not None
        except Exception:
            return False

    # The test.

    def test_random_input_leaves_the_window_answering(self):
        print(f"\nstress seed {SEED} (set B_STRESS_SEED to repeat)")
        actions = [(self.type_address, 3), (self.switch_tree, 2), (self.resize, 3),
                   (self.staircase, 1),
                   (self.click_anywhere, 5), (self.click_tree_row, 4), (self.press_key, 1)]
        events = [action for action, _ in actions]
        weights = [weight for _, weight in actions]
        started = time.monotonic()
        done = 0
        while done < EVENTS and time.monotonic() - started < SECONDS:
            if done == EVENTS // 4:
                shutil.rmtree(self.doomed, ignore_errors=True)
            self.log.append(self.rng.choices(events, weights)[0]())
            self.close_popups()
            self.check_stderr()
            self.assertTrue(self.browser.alive(), f"the browser ended; {self.where()}")
            done += 1
            if done % 200 == 0:
                self.assertTrue(wait_for(self.answers, HANG), f"no answer; {self.where()}")
        print(f"{done} events in {time.monotonic() - started:.0f} s, "
              f"{self.message_boxes} NO MEDIA boxes closed, {self.errors_seen} refused heights")

        self.browser.resize(900, 700)
        self.size = (900, 700)
        self.close_popups()
        self.assertTrue(wait_for(self.answers, HANG), f"no answer; {self.where()}")
        self.browser.click(120, self.menu_height + 8)
        self.browser.key("ctrl+a")
        self.browser.type(self.server.url("final.html"))
        self.browser.key("Return")
        self.assertEqual(self.browser.wait_title("Final  Done", HANG), "Final  Done", self.where())
        entries = self.widgets.address_list()
        self.assertIn(self.server.url("final.html"), entries)
        self.assertEqual(len(entries), len(set(entries)),
                         [entry for entry in set(entries) if entries.count(entry) > 1])
        self.check_stderr()


if __name__ == "__main__":
    unittest.main()
