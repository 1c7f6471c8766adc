"""A launcher that fails (exit status 1): the navigation to another host stays cancelled, and
the shell reports the failure with exactly one line on standard error, naming the URL, the
quoted launcher command and the raw wait status (256). Nothing reaches standard output, nor
anything the launcher itself prints."""

import harness

FAILURE = "vornake: could not open "


def quoted(command):
    """A command as the shell's messages write it: each element in double quotes, a double
    quote or backslash inside preceded by a backslash, separated by single spaces."""
    return " ".join('"' + a.replace("\\", "\\\\").replace('"', '\\"') + '"' for a in command)


class LauncherFailureTest(harness.ShellTestCase):
    def test_a_failed_handoff_is_reported_once_and_changes_nothing(self):
        shell, page, _ = self.open_link_checks(launch_status=1)

        page.run("link-other-host")
        url = f"http://localhost:{self.config.port}/app/other.html?via=link"
        self.assertEqual(shell.launches.wait_for(1), [self.config.launch(url)])
        reported = lambda: [line for line in shell.stderr().splitlines() if line.startswith(FAILURE)]
        harness.wait_until(reported, "the shell to report the failed handoff")
        alive = page.run("alive")
        self.assertEqual(alive["location"], page.url)
        self.stop(shell)

        lines = shell.stderr().splitlines()
        others = [line for line in lines if not line.startswith(FAILURE)]
        self.assertEqual(others, [], "lines on standard error other than the failure")
        self.assertTrue(shell.stderr().endswith("\n"), "the line ends with a line feed")
        prefix = (f"{FAILURE}{url} in the system browser: "
                  f"Launcher {quoted([*self.config.launcher, url])} "
                  "failed with ")
        self.assertEqual(len(lines), 1, f"standard error: {lines}")
        self.assertTrue(lines[0].startswith(prefix), f"{lines[0]!r} starts with {prefix!r}")
        self.assertIn("256", lines[0][len(prefix):], "the raw wait status")
        self.assertEqual(shell.launches.entries(), [self.config.launch(url)])
        self.assertEqual(shell.stdout(), "", "standard output")


if __name__ == "__main__":
    harness.main()
