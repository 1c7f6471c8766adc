"""One running shell per user and data folder. A second start with the same profile hands over
to the running shell, which presents its window, and ends with status 0 having opened neither
the window state file nor anything of the web view's data: through the session bus when there
is one (GApplication), through the data folder's lock and a socket when there is none, or when
the two starts do not share one. A shell
that does not answer is given up on with one line and status 1; different data folders without
a session bus run side by side; a shell that was killed leaves nothing that keeps the next
start from running. Where the runtime folder cannot have the socket, the socket is in a spare
folder of the user's own in /tmp; where there can be no hand-over at all, the shell runs all
the same and says why in one line."""

import contextlib
import os
import pathlib
import re
import signal

import harness

# The shell's data, which only the running shell may open.
STATE_FILE = ".window-state.json"


def active_window(desktop):
    """The window the window manager says is active, as an int (0 for none)."""
    value = desktop.root_property("_NET_ACTIVE_WINDOW") or ""
    found = re.search(r"0x[0-9a-f]+", value)
    return int(found.group(0), 16) if found else 0


def managed_windows(desktop):
    """The windows the window manager manages (_NET_CLIENT_LIST), as ints."""
    value = desktop.root_property("_NET_CLIENT_LIST") or ""
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", value)]


def listening_paths(pid):
    """The paths of the Unix sockets that process `pid` has bound, as /proc/net/unix has them."""
    inodes = set()
    for fd in pathlib.Path(f"/proc/{pid}/fd").iterdir():
        with contextlib.suppress(OSError):  # closed meanwhile
            found = re.fullmatch(r"socket:\[(\d+)\]", os.readlink(fd))
            if found:
                inodes.add(found.group(1))
    # "Num RefCount Protocol Flags Type St Inode Path", the path only for a bound socket.
    rows = (line.split() for line in pathlib.Path("/proc/net/unix").read_text().splitlines()[1:])
    return [pathlib.Path(row[7]) for row in rows if len(row) > 7 and row[6] in inodes]


def opened_paths(strace_log):
    """Every path that a traced process named in a file call, as strace wrote it."""
    return re.findall(r'"(/[^"]*)"', strace_log.read_text(errors="replace"))


class SingleInstanceTest(harness.ShellTestCase):
    # The two ways the shell finds its running instance: named by what the environment has.
    PATHS = ("lock and socket", "session bus")

    def bus_env(self, path):
        """The environment of a start on the given path: a new session bus of the test's own,
        or none (the test's environment has none)."""
        if path == "lock and socket":
            return {}
        return self.enterContext(harness.SessionBus()).env

    def traced(self, name):
        """A wrapper that records every file call of the shell and its children in a file."""
        log = self.artifacts / f"{name}.strace"
        return log, ["strace", "-f", "-qq", "-e", "trace=%file", "-o", str(log)]

    def loaded_shell(self, profile, env):
        since = self.server.mark()
        shell = self.start_shell(profile=profile, env=env)
        window = shell.window()
        self.wait_until_loaded(since)
        return shell, window

    def on_each_path(self, case):
        """Runs case(each, path, env, profile, first, window) as a subtest on each path, with a
        fresh profile and a first shell that has loaded the app (killed when the subtest ends,
        as is whatever `each`, an ExitStack, is given)."""
        for path in self.PATHS:
            with self.subTest(path=path), contextlib.ExitStack() as each:
                env = self.bus_env(path)
                profile = self.new_profile()
                first, window = self.loaded_shell(profile, env)
                each.callback(first.signal, signal.SIGKILL)
                case(each, path, env, profile, first, window)

    def put_away(self, window):
        """Minimizes the window as the user would: then it is neither shown nor active."""
        harness.run(["xdotool", "windowminimize", "--sync", window.id], self.desktop.env)
        harness.wait_until(lambda: not window.viewable(), "the window to be minimized")
        # The window manager moves the focus on after it has unmapped the window.
        harness.wait_until(lambda: active_window(self.desktop) != int(window.id, 16),
                           "the minimized window to lose the focus")

    def wait_presented(self, window, name):
        """Waits until the window is shown and active, and screenshots it."""
        harness.wait_until(lambda: window.viewable() and
                           active_window(self.desktop) == int(window.id, 16),
                           "the running shell to present its window")
        window.screenshot(self.artifacts / f"presented-{name.replace(' ', '-')}.png")
        self.assertEqual(managed_windows(self.desktop), [int(window.id, 16)])

    def test_a_second_start_hands_over_to_the_running_shell(self):
        def case(each, path, env, profile, first, window):
            self.put_away(window)

            strace_log, wrapper = self.traced(f"second-{path.replace(' ', '-')}")
            second = self.start_shell(profile=profile, env=env, wrapper=wrapper)
            self.assertEqual(second.wait_exit(), 0, "the second start's exit status")
            self.assert_silent(second)

            self.wait_presented(window, path)
            self.assertTrue(first.running())

            # What the second start opened: nothing of the profile's configuration or cache,
            # and of its data only the data folder (made if missing) and its lock, never the
            # web view's store.
            folders = (profile.config, profile.cache, profile.data)
            touched = sorted({p for p in opened_paths(strace_log)
                              if any(p.startswith(str(f)) for f in folders)})
            data_folder = str(profile.data / "com.vornake.desktop")
            self.assertLessEqual(
                set(touched), {str(profile.data), data_folder, f"{data_folder}/.instance.lock"})
            self.assertIn(str(self.config.shell), opened_paths(strace_log), "the trace")

            # The running shell alone writes the state file, when it ends.
            state_file = profile.config / "com.vornake.desktop" / STATE_FILE
            self.assertFalse(state_file.exists())
            self.stop(first)
            self.assertTrue(state_file.exists())
        self.on_each_path(case)

    def test_starts_that_share_no_session_bus_hand_over_through_the_data_folder(self):
        # Where the first and the second start run: with or without a bus (a terminal without
        # the desktop's bus), or each on a bus of its own (another session's).
        cases = (("session bus", "lock and socket"), ("lock and socket", "session bus"),
                 ("session bus", "session bus"))
        for first_path, second_path in cases:
            name = f"{first_path}, then {second_path}"
            with self.subTest(name), contextlib.ExitStack() as each:
                profile = self.new_profile()
                first, window = self.loaded_shell(profile, self.bus_env(first_path))
                each.callback(first.signal, signal.SIGKILL)
                self.put_away(window)
                second = self.start_shell(profile=profile, env=self.bus_env(second_path))
                self.assertEqual(second.wait_exit(), 0, "the second start's exit status")
                self.assert_silent(second)
                self.wait_presented(window, name)
                self.stop(first)

    def test_after_a_killed_shell_the_next_start_runs(self):
        def case(each, path, env, profile, first, window):
            first.signal(signal.SIGKILL)
            self.assertEqual(first.wait_exit(), -signal.SIGKILL)
            harness.end_group(first.pid)
            # Its lock went with it; its socket, on that path, is still there.
            if path == "lock and socket":
                self.assertTrue(list(profile.runtime.glob("com.vornake.desktop/*.socket")))
            next_start, _ = self.loaded_shell(profile, env)
            each.callback(next_start.signal, signal.SIGKILL)
            self.stop(next_start)
        self.on_each_path(case)

    def test_different_data_folders_run_side_by_side_without_a_session_bus(self):
        # One user's session, so one runtime folder; two data folders.
        a_profile, b_profile = self.new_profile(), self.new_profile()
        shared = {"XDG_RUNTIME_DIR": str(a_profile.runtime)}
        a, a_window = self.loaded_shell(a_profile, shared)
        b, b_window = self.loaded_shell(b_profile, shared)
        self.assertNotEqual(a_window.id, b_window.id)
        self.assertTrue(a.running())
        self.stop(a)
        self.stop(b)

    def test_a_start_gives_up_on_a_shell_that_does_not_answer(self):
        def case(each, path, env, profile, first, window):
            first.signal(signal.SIGSTOP)
            each.callback(first.signal, signal.SIGCONT)
            second = self.start_shell(profile=profile, env=env)
            self.assertEqual(second.wait_exit(), 1, "the second start's exit status")
            self.assertEqual(second.stderr(), "vornake: Vornake is already running but did "
                             "not answer within 10 s\n")
            self.assertEqual(second.stdout(), "")
        self.on_each_path(case)

    def test_the_shell_runs_whatever_its_runtime_folder_and_lock_file(self):
        # The folder of the user's own that has the socket where the runtime folder cannot.
        spare = pathlib.Path(f"/tmp/com.vornake.desktop-{os.getuid()}")

        def too_long(profile):
            runtime = profile.root / ("r" * 80)
            runtime.mkdir(mode=0o700)
            socket = runtime / "com.vornake.desktop" / "0123456789abcdef.socket"
            self.assertGreater(len(str(socket)), 107)
            return {"XDG_RUNTIME_DIR": str(runtime)}

        def lock_file_a_folder(profile):
            (profile.data / "com.vornake.desktop" / ".instance.lock").mkdir(parents=True)
            return {}

        # WebKit's own warning where it cannot make its sandbox's folder in the runtime folder:
        # not the shell's, and not about the one running instance.
        webkit_folder = (r"\n\*\* \(com\.vornake\.desktop:\d+\): WARNING \*\*: [\d:.]+: "
                         r"Failed to create '/sys/\.flatpak/[^']*': [^\n]*\n")

        # Each: what the profile has (its environment is returned); where the shell listens
        # (None: nowhere, there is no hand-over); the line it writes; what others may write.
        cases = (
            ("a runtime folder too long for a socket address", too_long, spare, "", None),
            # sysfs: a real folder where no user, root included, may make one.
            ("a runtime folder no one may write", lambda profile: {"XDG_RUNTIME_DIR": "/sys"},
             spare, "", webkit_folder),
            ("a runtime folder that does not exist",
             lambda profile: {"XDG_RUNTIME_DIR": str(profile.root / "missing")}, spare, "",
             None),
            ("a lock file that cannot be opened", lock_file_a_folder, None,
             "vornake: a second start will not be handed over to this one: cannot open "
             "{data}/.instance.lock: Is a directory (os error 21)\n", None),
        )
        for name, prepare, socket_folder, said, others in cases:
            with self.subTest(name), contextlib.ExitStack() as each:
                profile = self.new_profile()
                env = prepare(profile)
                first, window = self.loaded_shell(profile, env)
                each.callback(first.signal, signal.SIGKILL)
                in_place = [path for path in listening_paths(first.pid)
                            if path.parent in (spare, profile.runtime / "com.vornake.desktop")]
                for path in in_place:
                    each.callback(path.unlink, missing_ok=True)
                if socket_folder is None:
                    self.assertEqual(in_place, [], "where the shell listens")
                else:
                    self.assertEqual([path.parent for path in in_place], [socket_folder],
                                     "where the shell listens")
                    self.put_away(window)
                    second = self.start_shell(profile=profile, env=env)
                    self.assertEqual(second.wait_exit(), 0, "the second start's exit status")
                    self.assert_silent(second)
                    self.wait_presented(window, name)

                state_file = profile.config / "com.vornake.desktop" / STATE_FILE
                self.assertFalse(state_file.exists())
                self.stop(first)
                self.assertTrue(state_file.exists())
                data = os.path.realpath(profile.data / "com.vornake.desktop")
                own = re.sub(others, "", first.stderr()) if others else first.stderr()
                self.assertEqual(own, said.format(data=data), "standard error")
                self.assertEqual(first.stdout(), "", "standard output")


if __name__ == "__main__":
    harness.main()
