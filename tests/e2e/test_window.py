"""The main window as the shell opens it: titled "Vornake", a 1440 × 900 content area centred in
the work area, the whole of it showing the app page at /app, a page whose document title
changes without the window's title following it, and a page that has the keyboard from the
start, with no click."""

import urllib.parse

import harness

HEADER = (49, 46, 129)  # the demo app's header bar, #312e81
SIDEBAR = (238, 240, 247)  # its channel list, #eef0f7


class MainWindowTest(harness.ShellTestCase):
    def test_opens_the_app_centred_in_the_work_area(self):
        shell = self.start_shell()
        window = shell.window()
        loaded = self.wait_until_loaded()

        app = urllib.parse.urlsplit(self.config.app_url)
        request = self.server.wait_for(lambda e: e["method"] == "GET" and e["path"] == "/app",
                                       "the shell to request /app")
        self.assertEqual(request["host"], app.netloc)
        self.assertEqual(loaded["location"], f"{app.scheme}://{app.netloc}/app")
        self.assertEqual((loaded["innerWidth"], loaded["innerHeight"]), (1440, 900))

        self.assertEqual(window.titles(), {"WM_NAME": "Vornake", "_NET_WM_NAME": "Vornake"})
        self.assertIn('"com.vornake.desktop"', window.wm_class())

        client = window.client()
        self.assertEqual((client.width, client.height), (1440, 900))
        area = self.desktop.work_area()
        m = self.MARGINS
        self.assertEqual(area, harness.Rect(m.left, m.top, harness.SCREEN[0] - m.left - m.right,
                                            harness.SCREEN[1] - m.top - m.bottom),
                         "the work area is what the margins leave")
        frame = window.frame()
        self.assertEqual((frame.x, frame.y),
                         (area.x + (area.width - 1440) // 2, area.y + (area.height - 900) // 2),
                         f"frame {frame} in work area {area}")

        # The page fills the content area: its header at the top right corner, its channel list
        # at the bottom left, as soon as the page has been drawn.
        scratch = self.workdir / "pixel.png"
        corners = lambda: (window.pixel(1435, 4, scratch), window.pixel(4, 895, scratch))
        harness.wait_until(lambda: corners() == (HEADER, SIDEBAR),
                           "the window to show the app page from corner to corner")
        window.screenshot(self.artifacts / "window.png")

        # The page changes its document title. A key press then travels from the X server
        # through the shell to the page, so once the page reports it, the shell has handled
        # the title change too: the window's title must still be its own.
        changed = self.server.wait_for_report("title-changed")
        self.assertEqual(changed["title"], "Vornake — #general (3)")
        self.assertTrue(window.focused(), "the new window has the keyboard focus")
        window.press("k")
        key = self.server.wait_for_report("key", 'the page to report the key "k"')
        self.assertEqual((key["key"], key["title"]), ("k", "Vornake — #general (3)"))
        self.assertEqual(window.titles(), {"WM_NAME": "Vornake", "_NET_WM_NAME": "Vornake"})

        self.stop(shell)
        self.assert_silent(shell)

    def test_the_page_has_the_keyboard_without_a_click(self):
        """Nobody clicks the window or asks the window manager to activate it. Typed keys reach
        the page, Tab takes the focus to its first link, and, further on, to the message box,
        where typed text shows."""
        shell = self.start_shell()
        window = shell.window()
        self.wait_until_loaded()
        self.assertTrue(window.focused(), "the window manager gave the new window the keyboard")

        since = self.server.mark()
        window.type("hi")

        def two_keys():
            keys = self.server.reports("key", since)
            return keys if len(keys) >= 2 else None
        keys = harness.wait_until(two_keys, "the page to report two keys")
        self.assertEqual([(key["key"], key["target"]) for key in keys],
                         [("h", "body"), ("i", "body")])

        since = self.server.mark()
        window.press("Tab")
        focus = self.server.wait_for_report("focus", "the page to report where Tab took the focus",
                                            since)
        self.assertEqual((focus["target"], focus["text"]), ("a", "Link checks"))

        self.tab_to(window, "input#message")
        since = self.server.mark()
        window.type("hello")
        self.server.wait_for_report("typed", 'the message box to hold "hello"', since,
                                    where=lambda typed: typed["value"] == "hello")
        window.screenshot(self.artifacts / "typed.png")

        self.stop(shell)
        self.assert_silent(shell)


if __name__ == "__main__":
    harness.main()
