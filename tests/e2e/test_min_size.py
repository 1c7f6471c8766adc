"""The window's content area cannot be made smaller than 900 × 600, neither by a user dragging
its corner nor by a request to the window manager; the page always fills it."""

import harness


class MinimumSizeTest(harness.ShellTestCase):
    def resize(self, window, action, what):
        """Does `action`, then returns the content area's new size once the window has it and
        the page has seen it."""
        before = window.client()
        since = self.server.mark()
        action()

        def settled():
            client = window.client()
            size = (client.width, client.height)
            seen = {(r["innerWidth"], r["innerHeight"]) for r in self.server.reports("resize", since)}
            return size if size != (before.width, before.height) and size in seen else None
        return harness.wait_until(settled, f"the window {what}, and the page to see its new size")

    def test_cannot_be_made_smaller_than_900_by_600(self):
        shell = self.start_shell()
        window = shell.window()
        self.wait_until_loaded()

        frame = window.frame()
        corner = (frame.x + frame.width - 2, frame.y + frame.height - 2)
        drag = lambda: self.desktop.drag(corner, (frame.x + 300, frame.y + 200),
                                         lambda: window.client().width < 1440,
                                         "a drag of the corner to resize the window")
        self.assertEqual(self.resize(window, drag, "dragged smaller"), (900, 600))
        window.screenshot(self.artifacts / "dragged.png")

        self.assertEqual(self.resize(window, lambda: window.request_size(1200, 800),
                                     "made larger on request"), (1200, 800))
        self.assertEqual(self.resize(window, lambda: window.request_size(500, 400),
                                     "made smaller on request"), (900, 600))
        window.screenshot(self.artifacts / "requested.png")

        self.stop(shell)


if __name__ == "__main__":
    harness.main()
