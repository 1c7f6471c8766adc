"""The ways the shell ends: its window closed through the window manager, or a termination
signal from the system. Each ends the process normally, with status 0."""

import signal

import harness


class QuitTest(harness.ShellTestCase):
    def test_closing_the_window_ends_with_status_0(self):
        shell = self.start_shell()
        window = shell.window()
        self.wait_until_loaded()
        window.screenshot(self.artifacts / "window.png")
        window.close()
        self.assertEqual(shell.wait_exit(), 0, "exit status after the window was closed")

    def test_termination_signals_end_with_status_0(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                since = self.server.mark()
                shell = self.start_shell()
                window = shell.window()
                self.wait_until_loaded(since)
                window.screenshot(self.artifacts / f"window-{sig.name}.png")
                self.stop(shell, sig)


if __name__ == "__main__":
    harness.main()
