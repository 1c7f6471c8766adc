"""A window quit while maximized opens maximized again, run after run, and goes back to where and
as large as it was before it was maximized when the user restores it."""

import harness
from window_state_file import OPENING_SIZE, WindowStateTestCase, record

MAXIMIZED = {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"}


class MaximizedWindowStateTest(WindowStateTestCase):
    def maximized(self, window):
        return MAXIMIZED <= window.states()

    def test_a_maximized_window_comes_back_maximized(self):
        shell, window = self.start()
        self.move(window, (300, 200))
        since = self.server.mark()
        window.set_maximized(True)
        harness.wait_until(lambda: self.maximized(window), "the window to be maximized")
        area = self.desktop.work_area()
        self.server.wait_for_report("resize", "the page to see the maximized size", since,
                                    where=lambda r: r["innerWidth"] > OPENING_SIZE[0])
        self.caught_up(window)
        self.stop(shell)
        # The size stays the one to come back to; the maximized frame's corner is the last
        # position, the one before it the place to come back to.
        quit_maximized = {"main": record(
            *OPENING_SIZE, area.x, area.y, prev_x=300, prev_y=200, maximized=True)}
        self.assertEqual(self.state.records(), quit_maximized)
        self.assert_written_form()

        # Opening maximized is the restore's own doing, not a move of the user's: quitting
        # again at once leaves the file as it was, however often.
        for run in range(1, 4):
            shell, window = self.start()
            harness.wait_until(lambda: self.maximized(window), "the window to open maximized")
            window.screenshot(self.artifacts / f"restored-maximized-{run}.png")
            self.caught_up(window)
            if run == 3:
                break
            self.stop(shell)
            self.assertEqual(self.state.records(), quit_maximized, f"after run {run}")

        window.set_maximized(False)
        self.wait_for_geometry(window, (300, 200), OPENING_SIZE,
                               "the window to go back to its size and place before maximizing")
        self.caught_up(window)
        self.stop(shell)
        saved = self.state.records()["main"]
        self.assertEqual((saved["width"], saved["height"], saved["x"], saved["y"],
                          saved["maximized"]), (*OPENING_SIZE, 300, 200, False))


if __name__ == "__main__":
    harness.main()
