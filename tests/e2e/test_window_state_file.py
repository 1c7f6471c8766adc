"""What the shell makes of the window state file it finds: a saved place on no monitor, a file
it cannot read, records of windows it does not have; and a shell killed before it could save."""

import signal

import harness
from window_state_file import OPENING_SIZE, WindowStateTestCase, record, render


class WindowStateFileTest(WindowStateTestCase):
    def test_a_place_on_no_monitor_is_not_taken(self):
        # The screen is 1920 × 1080: no corner of this rectangle lies on it.
        self.state.write({"main": record(1200, 800, 5000, 100, prev_x=4000, prev_y=100)})
        shell, window = self.start()
        opening = self.opening_position()
        self.wait_for_geometry(window, opening, (1200, 800),
                               "the window to open where it opens by default, at the saved size")
        self.caught_up(window)
        self.stop(shell)
        self.assertEqual(self.state.records(), {"main": record(
            1200, 800, *opening, prev_x=4000, prev_y=100)})

    def test_an_invalid_file_is_ignored_and_replaced(self):
        # A record without "fullscreen" makes the whole file invalid.
        self.state.write('{"main": {"width": 1200, "height": 800, "x": 300, "y": 200, '
                         '"prev_x": 0, "prev_y": 0, "maximized": false, "visible": true, '
                         '"decorated": true}}')
        shell, window = self.start()
        opening = self.opening_position()
        self.wait_for_geometry(window, opening, OPENING_SIZE, "the window to open centred")
        self.stop(shell)
        self.assertEqual(self.state.text(), render({"main": record(*OPENING_SIZE, *opening)}))

    def test_the_record_of_another_window_is_kept(self):
        old = record(800, 600, -200, 40, prev_x=10, prev_y=20, maximized=True, visible=False,
                     decorated=False, fullscreen=True)
        self.state.write({"old": old})
        shell, window = self.start()
        opening = self.opening_position()
        self.wait_for_geometry(window, opening, OPENING_SIZE, "the window to open centred")
        self.stop(shell)
        self.assertEqual(self.state.records(),
                         {"main": record(*OPENING_SIZE, *opening), "old": old})
        self.assert_written_form()

    def test_a_killed_shell_leaves_the_file_as_it_was(self):
        self.state.write({"main": record(1200, 800, 300, 200)})
        before = self.state.bytes()
        shell, window = self.start()
        self.wait_for_geometry(window, (300, 200), (1200, 800), "the window to open as saved")
        self.move(window, (500, 300))
        shell.signal(signal.SIGKILL)
        self.assertEqual(shell.wait_exit(), -signal.SIGKILL)
        self.assertEqual(self.state.bytes(), before)
        self.assertEqual(sorted(p.name for p in self.state.folder.iterdir()),
                         [".window-state.json"], "no other file beside it")


if __name__ == "__main__":
    harness.main()
