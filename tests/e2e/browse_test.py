"""The built browser, started as a user starts it and driven with real keys."""

import os
import unittest

from session import BrowserSession, LoopbackServer, wait_for

PAGES = {
    "alpha.html": "<title>Alpha</title><p>Alpha page</p><a href='beta.html'>next</a>",
    "beta.html": "<title>Beta</title><p>Beta page</p>",
}


class BrowseTest(unittest.TestCase):
    def setUp(self):
        self.server = LoopbackServer(os.environ["B_LOOPBACK_SERVER"], PAGES)
        self.addCleanup(self.server.close)
        self.browser = BrowserSession(os.environ["B_PROGRAM"])
        self.addCleanup(self.browser.close)
        self.assertEqual(self.browser.wait_started(), self.browser.startup_title)

    def test_typed_address_and_enter_load_the_page(self):
        self.browser.enter_address(self.server.url("alpha.html")[len("http://"):])
        self.assertEqual(self.browser.wait_title("Alpha  Done"), "Alpha  Done")
        self.assertTrue(self.browser.alive())
        self.assertEqual(self.browser.error_lines(), [])

    def test_explorer_switch_from_the_keyboard_keeps_the_window_answering(self):
        for _ in range(2):
            self.browser.key("alt+e")
        self.browser.enter_address(self.server.url("beta.html"))
        self.assertEqual(self.browser.wait_title("Beta  Done"), "Beta  Done")
        self.assertTrue(self.browser.alive())

    def test_bad_addresses_neither_crash_nor_hang(self):
        for address in ["", "not an address", "\u00e9\u00e8 \u4e2d\u6587", "x" * 500]:
            self.browser.enter_address(address)
        self.browser.enter_address(self.server.url("alpha.html"))
        self.assertEqual(self.browser.wait_title("Alpha  Done"), "Alpha  Done")
        self.assertTrue(wait_for(self.browser.alive))


if __name__ == "__main__":
    unittest.main()
