"""The web content sandbox: the page's web process runs in WebKit's bubblewrap sandbox, where
none of the user's files and no network of its own are visible to it; where bubblewrap cannot
run (no user namespaces), the shell still shows the app, unsandboxed, and says so in one line."""

import os
import pathlib

import harness

# Runs the shell (the last argument) as a container without user namespaces would: in a user
# namespace of its own that may create no further ones, without capabilities, with the same
# process id.
NO_USER_NAMESPACES = [
    "unshare", "--user", "--map-root-user", "sh", "-c",
    'echo 0 > /proc/sys/user/max_user_namespaces && '
    'exec setpriv --inh-caps=-all --bounding-set=-all "$0"',
]


def answer_file(profile):
    """Where a start keeps bubblewrap's answer for the next."""
    return profile.cache / "com.vornake.desktop" / "sandbox-check"


def namespace(pid, kind):
    return os.readlink(f"/proc/{pid}/ns/{kind}")


class WebContentSandboxTest(harness.ShellTestCase):
    def start_loaded(self, **shell_options):
        """Starts the shell (with `shell_options`) and waits until its app page has loaded (a
        "loaded" report from this start, not from an earlier one of the same test); returns the
        shell and the web process showing the app."""
        since = self.server.mark()
        shell = self.start_shell(**shell_options)
        shell.window()
        self.wait_until_loaded(since)
        pids = harness.wait_until(lambda: harness.web_processes(shell.pid),
                                  "the shell's web process")
        self.assertEqual(len(pids), 1, "web processes")
        return shell, pids[0]

    def test_the_web_process_sees_no_user_file_and_no_network(self):
        profile = self.new_profile()
        private = profile.home / "private.txt"
        private.write_text("the user's own\n")
        shell, web = self.start_loaded(profile=profile)
        # Each process's view of the file system is /proc/PID/root.
        self.assertTrue(pathlib.Path(f"/proc/{shell.pid}/root{private}").exists())
        self.assertFalse(pathlib.Path(f"/proc/{web}/root{private}").exists(),
                         "a file in the home folder, seen from the web process")
        self.assertNotEqual(namespace(web, "net"), namespace(shell.pid, "net"),
                            "the web process's network namespace")
        self.stop(shell)
        self.assert_silent(shell)

    def test_without_user_namespaces_the_app_is_shown_unsandboxed_and_the_shell_says_so(self):
        shell, web = self.start_loaded(wrapper=NO_USER_NAMESPACES)
        self.assertEqual(namespace(web, "mnt"), namespace(shell.pid, "mnt"),
                         "the web process's mount namespace")
        self.stop(shell)
        self.assertEqual(shell.stdout(), "", "standard output")
        self.assertEqual(shell.stderr(),
                         "vornake: the web content sandbox is off: /usr/bin/bwrap cannot run "
                         "here: bwrap: Creating new namespace failed: Operation not permitted\n",
                         "standard error")

    def test_a_sandboxed_start_keeps_the_answer_and_the_next_start_is_sandboxed_by_it(self):
        profile = self.new_profile()
        for start in ("first", "next"):
            shell, web = self.start_loaded(profile=profile)
            self.assertNotEqual(namespace(web, "net"), namespace(shell.pid, "net"),
                                f"the {start} start's web process's network namespace")
            harness.wait_until(lambda: answer_file(profile).exists(),
                               f"the {start} start to keep bubblewrap's answer")
            self.assertEqual(answer_file(profile).stat().st_mode & 0o777, 0o600)
            self.assertTrue(answer_file(profile).read_text().startswith("boot "))
            self.stop(shell)
            self.assert_silent(shell)

    def test_a_kept_answer_does_not_stand_where_bubblewrap_cannot_run(self):
        profile = self.new_profile()
        shell, _ = self.start_loaded(profile=profile)
        harness.wait_until(lambda: answer_file(profile).exists(), "bubblewrap's answer kept")
        self.stop(shell)

        shell, web = self.start_loaded(profile=profile, wrapper=NO_USER_NAMESPACES)
        self.assertEqual(namespace(web, "mnt"), namespace(shell.pid, "mnt"),
                         "the web process's mount namespace")
        self.stop(shell)
        self.assertIn("the web content sandbox is off", shell.stderr())
        self.assertFalse(answer_file(profile).exists(), "an answer kept without the sandbox")


if __name__ == "__main__":
    harness.main()
