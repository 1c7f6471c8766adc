"""On a display with scale factor 2 the window state file holds physical pixels: a window
opens twice as many pixels wide as at scale 1, and a saved window comes back with the same
number of pixels at the same place, at scale 2 and at scale 1 alike (where it is then twice as
large in logical pixels)."""

import harness
from window_state_file import OPENING_SIZE, WindowStateTestCase, record

SCALE_2 = {"GDK_SCALE": "2"}
# Twice the usual screen, so that a window at scale 2 has room as one at scale 1 has.
LARGE_SCREEN = (3840, 2160)


class ScaledWindowStateTest(WindowStateTestCase):
    SCREEN = LARGE_SCREEN

    def resize(self, window, size, css_size):
        """Resizes the content area to `size` pixels and waits until the page, whose CSS pixels
        are `css_size` of them, has seen it."""
        since = self.server.mark()
        window.request_size(*size)
        self.server.wait_for_report(
            "resize", f"the page to see {css_size[0]} × {css_size[1]} CSS pixels", since,
            where=lambda r: (r["innerWidth"], r["innerHeight"]) == css_size)
        self.caught_up(window)

    def pixel_ratio(self, since):
        """The devicePixelRatio the app page loaded with, since the server's mark `since`."""
        return self.server.reports("loaded", since)[-1]["devicePixelRatio"]

    def test_first_run_at_scale_2_saves_physical_pixels(self):
        opening_size = (OPENING_SIZE[0] * 2, OPENING_SIZE[1] * 2)
        since = self.server.mark()
        shell, window = self.start(SCALE_2)
        self.assertEqual(self.pixel_ratio(since), 2)
        centre = self.opening_position(opening_size)
        # GTK places windows in logical pixels: at scale 2 the centre is rounded to an even
        # pixel, and what is saved is where the window is.
        harness.wait_until(
            lambda: (window.client().width, window.client().height) == opening_size,
            "the window to open twice as large as at scale 1")
        frame = window.frame()
        self.assertLessEqual(abs(frame.x - centre[0]), 1, "centred across")
        self.assertLessEqual(abs(frame.y - centre[1]), 1, "centred down")
        self.caught_up(window)
        self.stop(shell)
        self.assertEqual(self.state.records(), {"main": record(*opening_size, frame.x, frame.y)})
        self.assert_silent(shell)

    def test_a_window_saved_at_scale_2_comes_back_with_the_same_pixels(self):
        shell, window = self.start(SCALE_2)
        self.move(window, (600, 400))
        self.move(window, (842, 516), tool="wmctrl")
        # 2000 × 1200 pixels are 1000 × 600 CSS pixels at scale 2.
        self.resize(window, (2000, 1200), (1000, 600))
        self.stop(shell)
        saved = {"main": record(2000, 1200, 842, 516, prev_x=600, prev_y=400)}
        self.assertEqual(self.state.records(), saved, "physical pixels, as the screen has them")
        self.assert_written_form()
        written = self.state.bytes()

        for scale, env in [(2, SCALE_2), (1, None)]:
            with self.subTest(scale=scale):
                since = self.server.mark()
                shell, window = self.start(env)
                self.wait_for_geometry(window, (842, 516), (2000, 1200),
                                       f"the window to open as it was left, at scale {scale}")
                self.assertEqual(self.pixel_ratio(since), scale)
                window.screenshot(self.artifacts / f"restored-at-scale-{scale}.png")
                self.caught_up(window)
                self.stop(shell)
                self.assertEqual(self.state.bytes(), written,
                                 "a restored window that was left alone is saved as it was")
                self.assert_silent(shell)

    def test_a_window_saved_at_scale_1_comes_back_with_the_same_pixels_at_scale_2(self):
        # Above the minimum size at scale 2 too (900 × 600 logical pixels, 1800 × 1200 there).
        self.state.write({"main": record(2400, 1400, 700, 300, prev_x=120, prev_y=80)})
        written = self.state.bytes()
        since = self.server.mark()
        shell, window = self.start(SCALE_2)
        self.assertEqual(self.pixel_ratio(since), 2)
        self.wait_for_geometry(window, (700, 300), (2400, 1400),
                               "the window to open with the saved pixels, half as large in CSS")
        self.caught_up(window)
        self.stop(shell)
        self.assertEqual(self.state.bytes(), written)
        self.assert_silent(shell)


if __name__ == "__main__":
    harness.main()
