"""A page of 50 MB against the built browser: the window keeps answering while the
engine works through it, and the next address typed gets there."""

import os
import unittest

import program_probe
from recording_server import Answer, RecordingServer, page
from session import BrowserSession, wait_for

SIZE = 50 * 1024 * 1024
FILLER = "<p>filler filler filler filler filler filler filler filler</p>\n" * 16


class LargePageTest(unittest.TestCase):
    def setUp(self):
        self.server = RecordingServer()
        self.addCleanup(self.server.close)
        self.server.route("/alpha.html", page("<title>Alpha</title><p>alpha</p>"))
        self.server.route("/large.html", lambda request: Answer(
            "<title>Large</title>" + FILLER, length=SIZE))
        self.browser = BrowserSession(os.environ["B_PROGRAM"])
        self.addCleanup(self.browser.close)
        self.assertEqual(self.browser.wait_started(), self.browser.startup_title)
        self.windows = program_probe.x_windows(self.browser.process.pid)

    def start_large_page(self):
        self.browser.enter_address(self.server.url("large.html"))
        self.assertTrue(wait_for(lambda: self.browser.title().startswith(
            self.server.url("large.html")) or self.browser.title().startswith("Large")))

    def test_window_answers_during_the_load(self):
        self.start_large_page()
        self.assertEqual(program_probe.x_windows(self.browser.process.pid), self.windows)
        program_probe.close_window(self.browser.window)
        self.assertTrue(wait_for(lambda: self.browser.process.poll() is not None, 20))
        self.assertEqual(self.browser.process.returncode, 0)

    def test_next_address_gets_there(self):
        self.start_large_page()
        self.browser.enter_address(self.server.url("alpha.html"))
        # The engine finishes its work on the large page first; bounded, not timed.
        self.assertEqual(self.browser.wait_title("Alpha  Done", 180), "Alpha  Done")
        self.assertTrue(self.browser.alive())
        self.assertEqual(self.server.count("/large.html"), 1)
        self.assertEqual(program_probe.x_windows(self.browser.process.pid), self.windows)


if __name__ == "__main__":
    unittest.main()
