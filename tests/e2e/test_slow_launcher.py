"""A launcher that keeps running, as xdg-open does while the browser it started in the
foreground lives, does not hold up the window: a key typed a second after the handoff reaches
the page while the launcher still runs. Once the launcher ends, its failure is reported as any
launcher's is, and the shell still ends at once when asked to while a launcher runs."""

import time

import harness

FAILURE = "vornake: could not open "
# Long enough that the page must answer while the launcher runs, not after.
LAUNCH_DELAY = 5
# When the user types, after the handoff.
TYPING_DELAY = 1


class SlowLauncherTest(harness.ShellTestCase):
    def test_the_window_answers_while_the_launcher_runs(self):
        shell, page, _ = self.open_link_checks(launch_status=1, launch_delay=LAUNCH_DELAY)

        page.run("link-other-host")
        url = f"http://localhost:{self.config.port}/app/other.html?via=link"
        launch = self.config.launch(url)
        self.assertEqual(shell.launches.wait_for(1), [launch])
        # The user types a second after the launcher has started: this wait is the point.
        time.sleep(TYPING_DELAY)
        alive = page.run("alive")
        self.assertEqual(shell.launches.endings(), [],
                         "the launcher had ended before the page answered the key")
        self.assertEqual(alive["location"], page.url)

        failures = lambda: [line for line in shell.stderr().splitlines() if line.startswith(FAILURE)]
        harness.wait_until(failures, "the shell to report the failed handoff")
        self.assertEqual(shell.launches.endings(), [launch], "the report follows the launcher's end")
        lines = shell.stderr().splitlines()
        self.assertEqual(len(lines), 1, f"standard error: {lines}")
        line = lines[0]
        self.assertTrue(line.startswith(f"{FAILURE}{url} in the system browser: Launcher "), line)
        self.assertTrue(line.endswith(" failed with exit status 1 (wait status 256)"), line)

        # Ending the shell does not wait for a launcher that is still running.
        page.run("link-mailto")
        shell.launches.wait_for(2)
        self.stop(shell)
        self.assertEqual(len(shell.launches.endings()), 1, "the shell waited for the second launcher to end")
        self.assertEqual(shell.stderr().splitlines(), [line])
        self.assertEqual(shell.stdout(), "", "standard output")


if __name__ == "__main__":
    harness.main()
