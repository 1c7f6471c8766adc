"""The main window's geometry outlives the shell: the window state file is written when the
shell quits, and the next run opens the window where and as large as it was left."""

import harness
from window_state_file import OPENING_SIZE, WindowStateTestCase, record, render


class WindowStateTest(WindowStateTestCase):
    def test_first_run_saves_the_window_at_exit(self):
        shell, window = self.start()
        opening = self.opening_position()
        self.wait_for_geometry(window, opening, OPENING_SIZE, "the window to open centred")
        self.assertFalse(self.state.exists(), "nothing is written before the shell quits")

        self.stop(shell)
        self.assertEqual(self.state.text(), render({"main": record(*OPENING_SIZE, *opening)}))
        self.assert_silent(shell)

    def test_moves_and_resizes_are_saved_and_restored(self):
        shell, window = self.start()
        self.move(window, (300, 200), tool="xdotool")
        self.move(window, (420, 260), tool="wmctrl")
        since = self.server.mark()
        window.request_size(1200, 800)
        self.server.wait_for_report(
            "resize", "the page to see the new size", since,
            where=lambda r: (r["innerWidth"], r["innerHeight"]) == (1200, 800))
        self.caught_up(window)
        self.stop(shell)
        self.assertEqual(self.state.records(),
                         {"main": record(1200, 800, 420, 260, prev_x=300, prev_y=200)},
                         "the last geometry, and the position before the last move")
        self.assert_written_form()
        saved = self.state.bytes()

        shell, window = self.start()
        self.wait_for_geometry(window, (420, 260), (1200, 800), "the window to open as it was left")
        window.screenshot(self.artifacts / "restored.png")
        self.caught_up(window)
        self.stop(shell)
        self.assertEqual(self.state.bytes(), saved,
                         "a restored window that was left alone is saved as it was")
        self.assert_silent(shell)

    def test_closing_the_window_saves_its_last_state(self):
        shell, window = self.start()
        opening = self.opening_position()
        self.move(window, (300, 200))
        # The window is gone when the shell saves: what it was when closed is written.
        window.close()
        self.assertEqual(shell.wait_exit(), 0, "exit status after the window was closed")
        self.assertEqual(self.state.text(), render(
            {"main": record(*OPENING_SIZE, 300, 200, prev_x=opening[0], prev_y=opening[1])}))


if __name__ == "__main__":
    harness.main()
