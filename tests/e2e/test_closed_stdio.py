"""Started with standard input, output and error closed (not redirected: no descriptor 0, 1 or
2 at all), the shell still runs, with the null device in their place, and loads the app."""

import harness


class ClosedStandardStreamsTest(harness.ShellTestCase):
    def test_runs_with_standard_streams_closed(self):
        shell = self.start_shell(stdio="closed")
        window = shell.window()
        self.wait_until_loaded()
        self.server.wait_for_report("painted")
        window.screenshot(self.artifacts / "window.png")
        for fd in (0, 1, 2):
            self.assertEqual(shell.descriptor(fd), "/dev/null", f"descriptor {fd}")
        self.stop(shell)


if __name__ == "__main__":
    harness.main()
