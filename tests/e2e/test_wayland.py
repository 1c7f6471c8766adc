"""The display the shell opens on, and its window state on Wayland. The shell takes X11 whenever
there is an X display, XWayland in a Wayland session included, since only there can it place
its window and read where it is; Wayland when there is no X display, or when the user asks GTK
for it (GDK_BACKEND). On Wayland the compositor places the window: the state file keeps the
window's size and modes, run after run, and the position it already held, never one it was
not told."""

import contextlib
import re

import harness
from window_state_file import OPENING_SIZE, StateFile, record, render

# libwayland logs each request of a client run with WAYLAND_DEBUG=client on standard error:
# this one is GTK giving the shell's window its title as a Wayland toplevel.
WAYLAND_TOPLEVEL = re.compile(r'xdg_toplevel@\d+\.set_title\("Vornake"\)')

# What GDK, in the shell and in its web process, says about what this test session lacks and
# a desktop session has: input devices (weston's headless backend has none), and the desktop
# portal, where GDK on Wayland reads the desktop's settings.
SESSION_COMPLAINT = re.compile(
    r"\((?:com\.vornake\.desktop|WebKitWebProcess):\d+\): Gdk-(?:CRITICAL|WARNING) \*\*: "
    r"[\d:.]+: (?:gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT \(seat\)' failed"
    r"|Failed to read portal settings: .*)")


class DisplayChoiceTest(harness.ShellTestCase):
    START_DESKTOP = False

    def test_x11_when_there_is_an_x_display_otherwise_wayland(self):
        cases = [
            # name, whether the session is Wayland (else Xvfb alone), with XWayland, more
            # environment, the display the shell opens on
            ("Wayland only", True, False, {}, "wayland"),
            ("X11 only", False, False, {}, "x11"),
            ("Wayland with XWayland", True, True, {}, "x11"),
            ("Wayland with XWayland, GDK_BACKEND=wayland", True, True, {"GDK_BACKEND": "wayland"},
             "wayland"),
        ]
        for number, (name, wayland, xwayland, extra, expected) in enumerate(cases):
            with self.subTest(name), contextlib.ExitStack() as stack:
                folder = self.workdir / f"session-{number}"
                session = stack.enter_context(
                    harness.Compositor(folder, xwayland) if wayland else harness.Desktop(folder))
                env = {**session.env, **extra, "WAYLAND_DEBUG": "client"}
                since = self.server.mark()
                shell = self.start_shell(env=env)
                loaded = self.wait_until_loaded(since)
                self.server.wait_for_report("painted", "the app page to be drawn", since)
                self.assertEqual((loaded["innerWidth"], loaded["innerHeight"]), OPENING_SIZE)
                if expected == "x11":
                    # weston's X window manager puts no frame extents on the window, which
                    # shell.window() waits for.
                    ids = harness.wait_until(shell.windows, "the shell's window on the X display")
                    self.assertEqual(len(ids), 1)
                    window = harness.Window(ids[0], env)
                    self.assertEqual(window.titles()["_NET_WM_NAME"], "Vornake")
                    self.assertIsNone(WAYLAND_TOPLEVEL.search(shell.stderr()),
                                      "no window on Wayland")
                else:
                    self.assertRegex(shell.stderr(), WAYLAND_TOPLEVEL)
                    if "DISPLAY" in env:
                        self.assertEqual(shell.windows(), [], "no window on the X display")
                self.stop(shell)


class WaylandWindowStateTest(harness.ShellTestCase):
    START_DESKTOP = False

    def setUp(self):
        super().setUp()
        self.profile = self.new_profile()
        self.state = StateFile(self.profile)
        compositor = self._stack.enter_context(harness.Compositor(self.workdir / "wayland"))
        # A Wayland session has a bus, where GTK looks for the desktop's settings.
        bus = self._stack.enter_context(harness.SessionBus())
        self.session_env = {**compositor.env, **bus.env}

    def run_until(self, fits, what):
        """Runs the shell on Wayland until the page reports a content area whose width and
        height fit, then ends it with SIGTERM, the Quit path, which writes the state file."""
        since = self.server.mark()
        shell = self.start_shell(self.profile, env=self.session_env)
        self.wait_until_loaded(since)
        self.server.wait_for(
            lambda e: (e.get("report") or {}).get("event") in ("loaded", "painted", "resize")
            and fits(e["report"]["innerWidth"], e["report"]["innerHeight"]), what, since)
        self.stop(shell)
        self.assertEqual(shell.stdout(), "", "standard output")
        said = [line for line in shell.stderr().splitlines()
                if line and not SESSION_COMPLAINT.fullmatch(line)]
        self.assertEqual(said, [], "standard error, but for what the test session lacks")

    def test_first_run_writes_the_size_and_no_position(self):
        self.run_until(lambda *size: size == OPENING_SIZE, "the page to have the opening size")
        # Nothing says where the window is: the position stays that of a record of which
        # nothing is known, as the format has it.
        self.assertEqual(self.state.text(), render({"main": record(*OPENING_SIZE, 0, 0)}))

    def test_size_and_maximized_come_back_and_the_position_stays_for_x11(self):
        # As a run on X11 left it: at 300, 200, moved there from 250, 150.
        left_on_x11 = record(1000, 700, 300, 200, prev_x=250, prev_y=150)
        maximized = {"main": {**left_on_x11, "maximized": True}}
        self.state.write(maximized)
        # Maximized: the whole width of the screen, below weston's panel and the title bar
        # that GTK draws itself on Wayland. What a run writes, the next one restores.
        for run in (1, 2):
            self.run_until(
                lambda width, height: width == harness.SCREEN[0] and height > 700,
                f"the page to be maximized in run {run}")
            self.assertEqual(self.state.text(), render(maximized), f"after run {run}")

        self.state.write({"main": left_on_x11})
        self.run_until(lambda *size: size == (1000, 700), "the page to have the restored size")
        self.assertEqual(self.state.text(), render({"main": left_on_x11}))

        # The next run on X11 puts the window back where it was on X11.
        with harness.Desktop(self.workdir / "x11") as desktop:
            since = self.server.mark()
            shell = self.start_shell(self.profile, env=desktop.env)
            window = shell.window()
            self.wait_until_loaded(since)

            def there():
                frame, client = window.frame(), window.client()
                return (frame.x, frame.y, client.width, client.height) == (300, 200, 1000, 700)
            harness.wait_until(there, "the window to open where it was left on X11")
            self.stop(shell)


if __name__ == "__main__":
    harness.main()
