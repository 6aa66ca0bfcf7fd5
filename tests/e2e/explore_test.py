"""The folder tree of the built browser, driven with real clicks and keys.

The program lists the machine's real drives, so the fixture lives in a temp folder
below /tmp and the tests reach it from "c: [/]" level by level. Rows are read through
AT-SPI; they show full paths, as the lister spells them.
"""

import os
import shutil
import tempfile
import threading
import time
import unittest
from urllib.parse import unquote_to_bytes

from accessibility import OFF_SCREEN, Widgets
from session import BrowserSession, wait_for

DRIVE = "c: [/]"
# Long enough to see a hang, far beyond any working click: not a speed goal.
HANG = 30.0
# Longer than a double-click takes, as GTK counts it.
PAUSE = 1.0
MANY = 20000

# (what the name tries, the name's bytes); each is a folder in "bad".
BAD_NAMES = [
    ("blanks around and inside", b"  two  blanks  "),
    ("quotes", b"it's \"quoted\""),
    ("markup, closed by its subfolder b>", b"<b>x<"),
    ("an entity", b"a&amp;b"),
    ("backslashes", b"back\\slash\\"),
    ("a newline", b"new\nline"),
    ("255 bytes", "\u00e9".encode() * 127 + b"x"),
    ("not UTF-8", b"caf\xe9"),
    ("a link to its own folder", b"self"),
    ("no read permission", b"locked"),
]
NOT_LISTED = [b".hidden", b"ping", b"pong", b"file.txt"]


def shown(path):
    """A path as the tree shows it: bytes that are no UTF-8 become U+FFFD."""
    return path.decode("utf-8", errors="replace")


def subfolders(folder):
    """The subfolders' paths as the lister lists them (links followed, dot names left out)."""
    prefix = folder if folder == b"/" else folder + b"/"
    return sorted(prefix + name for name in os.listdir(folder)
                  if not name.startswith(b".") and os.path.isdir(prefix + name))


def make_fixture(root):
    os.makedirs(root + b"/plain/sub")
    os.mkdir(root + b"/gone")
    bad = root + b"/bad"
    os.mkdir(bad)
    for _, name in BAD_NAMES:
        if name != b"self":
            os.mkdir(bad + b"/" + name)
    os.mkdir(bad + b"/<b>x<" + b"/b>")
    os.mkdir(bad + b"/caf\xe9/inner")
    os.mkdir(bad + b"/locked/inside")
    os.chmod(bad + b"/locked", 0)
    os.symlink(b".", bad + b"/self")
    os.symlink(b"pong", bad + b"/ping")
    os.symlink(b"ping", bad + b"/pong")
    os.mkdir(bad + b"/.hidden")
    open(bad + b"/file.txt", "w").close()
    many = root + b"/many"
    os.mkdir(many)
    for i in range(MANY):
        os.mkdir(many + b"/d%05d" % i)
    os.mkdir(root + b"/churn")


class ExploreTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = os.fsencode(tempfile.mkdtemp(prefix="b-e2e-", dir="/tmp"))
        make_fixture(cls.root)

    @classmethod
    def tearDownClass(cls):
        os.chmod(cls.root + b"/bad/locked", 0o755)
        shutil.rmtree(cls.root, ignore_errors=True)

    def setUp(self):
        self.browser = BrowserSession(os.environ["B_PROGRAM"])
        self.addCleanup(self.browser.close)
        self.widgets = Widgets(self.browser.process.pid)
        self.last_click = 0.0
        self.assertEqual(self.browser.wait_started(), self.browser.startup_title)
        # Wide and tall enough that deep rows stay inside the pane.
        self.browser.resize(1200, 900)
        self.browser.key("alt+e")
        self.assertTrue(wait_for(lambda: self.widgets.tree_box().width > 200))

    def tearDown(self):
        self.assertTrue(self.browser.alive(), "the browser ended")
        self.assertEqual(self.browser.error_lines(), [])

    # Driving the tree.

    def show_row(self, text):
        """The row showing `text`, scrolled into the pane with the wheel."""
        row = self.widgets.find_row(text)
        self.assertIsNotNone(row, f"no row shows {text!r}")
        for _ in range(500):
            box = self.widgets.tree_box()
            row = self.settled(row)
            if row.y != OFF_SCREEN and box.y <= row.y and row.y + row.height <= box.y + box.height:
                return row
            middle = self.widgets.middle_row()
            down = row.index > middle if middle is not None else row.y > box.y
            self.browser.scroll_screen(box.x + box.width // 2, box.y + box.height // 2, down)
            wait_for(lambda: self.widgets.middle_row() != middle, 5)
            row = self.widgets.row(row.index)
        self.fail(f"the row {text!r} cannot be scrolled into view")

    def settled(self, row):
        """The row once the wheel's scrolling, which GTK animates, has come to rest:
        a double-click needs both presses on the same row."""
        seen = []

        def still():
            seen.append(self.widgets.row(row.index))
            return len(seen) >= 4 and len({(other.y, other.x) for other in seen[-4:]}) == 1

        wait_for(still, 5)
        return seen[-1]

    def click_row(self, text, repeat=1):
        row = self.show_row(text)
        box = self.widgets.tree_box()
        # A few pixels into the text, inside the pane.
        x = min(row.x + 4, box.x + box.width - 4)
        if repeat > 1:
            # A user's pause: a click just before, on another row, would otherwise make
            # the double-click's first press a second one.
            time.sleep(max(0.0, self.last_click + PAUSE - time.monotonic()))
        self.browser.click_screen(x, row.y + row.height // 2, repeat)
        self.last_click = time.monotonic()
        return row

    def settle(self, row):
        """Waits until the tree has handled every input sent so far: the row's node is
        collapsed and expanded again with the keyboard, behind the earlier events."""
        if not self.widgets.row(row.index).expanded:
            return
        self.browser.key("minus")
        wait_for(lambda: not self.widgets.row(row.index).expanded, HANG)
        self.browser.key("plus")
        self.assertTrue(wait_for(lambda: self.widgets.row(row.index).expanded, HANG))

    def expand(self, text):
        """Clicks the row (adding its subfolders) and opens it with the "+" key."""
        row = self.click_row(text)
        self.browser.key("plus")
        wait_for(lambda: self.widgets.row(row.index).expanded, 5)
        return self.widgets.row(row.index)

    def reveal(self, path):
        """Expands the nodes from the drive down to `path` (bytes), `path` included."""
        self.expand(DRIVE)
        parts = path.strip(b"/").split(b"/")
        for depth in range(1, len(parts) + 1):
            row = self.expand(shown(b"/" + b"/".join(parts[:depth])))
        return row

    def children(self, row):
        return self.widgets.children(row.index)

    def assert_unique_rows(self):
        texts = self.widgets.texts()
        self.assertEqual(len(texts), len(set(texts)),
                         sorted({text for text in texts if texts.count(text) > 1}))

    def open_message_box(self):
        """The window of the message box that appeared, with its title and texts."""
        window = wait_for(self.browser.other_windows, HANG)
        self.assertTrue(window, "no message box appeared")
        boxes = wait_for(self.widgets.message_boxes, HANG)
        self.assertEqual(len(boxes), 1, boxes)
        return window[0], boxes[0]

    def close_message_box(self, window):
        self.browser.key_in(window, "Return")
        self.assertTrue(wait_for(lambda: not self.browser.other_windows(), HANG))

    # The tests.

    def test_drive_node_lists_the_root_once(self):
        # The root comes first; other mounted file systems may follow as drives.
        drives = self.widgets.rows()
        self.assertEqual(drives[0].text, DRIVE)
        for other in drives[1:]:
            self.assertRegex(other.text, r"^[d-z]: \[/.*\]$")
        self.assertFalse(any(other.expandable for other in drives), "no child before a click")
        drive = drives[0]
        drive = self.expand(DRIVE)
        self.assertTrue(drive.expanded)
        expected = [shown(path) for path in subfolders(b"/")]
        listed = self.children(drive)
        self.assertEqual(listed, sorted(listed, key=lambda text: (text.casefold(), text)))
        self.assertEqual(sorted(listed), sorted(expected))

        self.click_row(DRIVE)
        self.settle(drive)
        self.assertEqual(self.children(drive), listed)
        self.assert_unique_rows()

    def test_double_click_shows_the_folder_in_the_page(self):
        self.reveal(self.root)
        plain = shown(self.root + b"/plain")
        self.click_row(plain, repeat=2)
        self.assertEqual(self.browser.wait_title("plain  Done"), "plain  Done")
        address = "file://" + plain
        self.assertTrue(wait_for(lambda: self.widgets.address_text() == address))
        self.assertEqual(self.widgets.page_address(), address)
        # The browser's report adds the address; the double-click itself adds nothing.
        entries = self.widgets.address_list()
        self.assertIn(address, entries)
        self.assertNotIn(plain, entries)
        self.assertEqual(len(entries), len(set(entries)))

    def test_double_click_on_a_removed_folder_says_no_media(self):
        self.reveal(self.root)
        gone = shown(self.root + b"/gone")
        self.assertIsNotNone(self.widgets.find_row(gone))
        os.rmdir(self.root + b"/gone")
        before = (self.browser.title(), self.widgets.address_text(),
                  self.widgets.page_address(), self.widgets.address_list())

        self.click_row(gone, repeat=2)
        window, (title, texts) = self.open_message_box()
        self.assertEqual(title, gone)
        self.assertEqual(self.browser.window_name(window), gone)
        self.assertIn("NO MEDIA", texts)
        self.close_message_box(window)

        # The folder's node stays; address box, page and list are as they were.
        self.assertIsNotNone(self.widgets.find_row(gone))
        after = (self.browser.title(), self.widgets.address_text(),
                 self.widgets.page_address(), self.widgets.address_list())
        self.assertEqual(after, before)
        os.mkdir(self.root + b"/gone")

    def test_bad_names_are_listed_literally_and_once(self):
        bad = self.reveal(self.root + b"/bad")
        folder = self.root + b"/bad/"
        listed = self.children(bad)
        self.assertEqual(sorted(listed), sorted(shown(path) for path in subfolders(folder[:-1])))
        for what, name in BAD_NAMES:
            with self.subTest(what):
                self.assertIn(shown(folder + name), listed)
        for name in NOT_LISTED:
            with self.subTest(name=name):
                self.assertNotIn(shown(folder + name), listed)

        # Every folder clicked twice: each subfolder comes once, the tree answers.
        for _, name in BAD_NAMES:
            self.click_row(shown(folder + name))
            self.click_row(shown(folder + name))
        self.settle(bad)
        self.assert_unique_rows()

        # The full path of "b>" below "<b>x<" is markup, shown as it is written.
        markup = self.expand(shown(folder + b"<b>x<"))
        self.assertEqual(self.children(markup), [shown(folder) + "<b>x</b>"])
        # The link to its own folder lists the same names once more, a level deeper.
        itself = self.expand(shown(folder + b"self"))
        self.assertEqual(sorted(self.children(itself)),
                         sorted(shown(path) for path in subfolders(folder + b"self")))
        # Root reads any folder; anyone else finds nothing new to add.
        locked = self.expand(shown(folder + b"locked"))
        inside = [shown(folder + b"locked/inside")] if os.geteuid() == 0 else []
        self.assertEqual(self.children(locked) if locked.expanded else [], inside)
        self.assert_unique_rows()

    def test_folder_whose_name_is_no_utf8_expands(self):
        self.reveal(self.root + b"/bad")
        folder = self.root + b"/bad/caf\xe9"
        node = self.expand(shown(folder))
        self.assertTrue(node.expanded)
        self.assertEqual(self.children(node), [shown(folder + b"/inner")])
        inner = self.expand(shown(folder + b"/inner"))
        self.assertEqual(self.children(inner), [])

    # WebKitGTK 2.50 cannot show such a folder: its page process ends on the listing
    # (the window says "The page went away" and goes on). The tree lists and expands it.
    @unittest.expectedFailure
    def test_folder_whose_name_is_no_utf8_opens(self):
        self.reveal(self.root + b"/bad")
        folder = self.root + b"/bad/caf\xe9"
        self.click_row(shown(folder), repeat=2)
        self.assertTrue(wait_for(lambda: self.widgets.title() == "caf\ufffd  Done"),
                        self.widgets.title())
        address = self.widgets.address_text()
        self.assertTrue(address.startswith("file://"), address)
        self.assertEqual(unquote_to_bytes(address[len("file://"):]), folder)
        self.assertEqual(unquote_to_bytes(self.widgets.page_address()[len("file://"):]), folder)

    def test_twenty_thousand_subfolders_come_once(self):
        self.reveal(self.root)
        many = shown(self.root + b"/many")
        before = self.widgets.row_count()
        started = time.monotonic()
        row = self.click_row(many)
        self.browser.key("plus")
        self.assertTrue(wait_for(lambda: self.widgets.row_count() == before + MANY, HANG),
                        self.widgets.row_count() - before)
        print(f"\n{MANY} subfolders added and shown in {time.monotonic() - started:.1f} s")
        first, last = self.widgets.row(row.index + 1), self.widgets.row(row.index + MANY)
        self.assertEqual((first.text, last.text), (many + "/d00000", many + "/d%05d" % (MANY - 1)))

        self.click_row(many)
        self.settle(row)
        self.assertEqual(self.widgets.row_count(), before + MANY)

    def test_folder_removed_while_it_is_clicked(self):
        self.reveal(self.root)
        churn = self.root + b"/churn"
        stop = threading.Event()

        def flicker():
            # The folder and its one subfolder come and go as fast as they can.
            while not stop.is_set():
                for step in (lambda: os.mkdir(churn + b"/x"), lambda: os.rmdir(churn + b"/x"),
                             lambda: os.rmdir(churn), lambda: os.mkdir(churn)):
                    try:
                        step()
                    except OSError:
                        pass

        thread = threading.Thread(target=flicker)
        thread.start()
        try:
            for _ in range(20):
                self.click_row(shown(churn))
                self.click_row(shown(self.root))
            self.click_row(shown(churn), repeat=2)
            # Opened, or "NO MEDIA" while the folder was away.
            window = wait_for(self.browser.other_windows, 2)
            if window:
                self.close_message_box(window[0])
        finally:
            stop.set()
            thread.join()
        os.makedirs(churn, exist_ok=True)
        node = self.expand(shown(churn))
        self.settle(node)
        self.assertIn(self.children(node) if node.expanded else [],
                      ([], [shown(churn + b"/x")]))
        self.assert_unique_rows()


if __name__ == "__main__":
    unittest.main()
