"""End-to-end harness: a virtual X display with a window manager, the demo web app's server and
the shell, each a context manager that ends its processes on the way out, whatever happened.

Waits poll a condition until a deadline; nothing sleeps for a fixed time in place of an event."""

import argparse
import collections
import contextlib
import dataclasses
import fcntl
import itertools
import json
import os
import pathlib
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

# The longest any single wait may take: generous, since a sanitised shell starting WebKit under
# a software renderer on a busy machine is slow. A wait that succeeds returns at once.
DEADLINE = 40.0
POLL_INTERVAL = 0.05

SCREEN = (1920, 1080)
OPENBOX_RC = pathlib.Path("/etc/xdg/openbox/rc.xml")


def wait_until(condition, what, timeout=DEADLINE):
    """Calls condition until it returns something truthy, and returns that; fails naming `what`
    when the deadline passes first."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL_INTERVAL)


def run(args, env, check=True):
    """Runs an X client tool to completion and returns its standard output."""
    result = subprocess.run(args, env=env, capture_output=True, text=True, timeout=DEADLINE)
    if check and result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, args))} failed ({result.returncode}): {result.stderr}")
    return result.stdout


def xprop(window, name, env):
    """A window property's value as xprop prints it, or None when the property is not set."""
    out = run(["xprop", *window, "-notype", name], env).strip()
    found = re.fullmatch(rf"{name}(?: = |: )(.*)", out, flags=re.S)
    return None if found is None or out.endswith("not found.") else found.group(1)


def json_lines(path):
    """Every complete line of a JSON-lines file so far, parsed; none when there is no file yet.
    A writer appends whole lines, so a line without its line feed is still being written."""
    path = pathlib.Path(path)
    if not path.exists():
        return []
    text = path.read_text(encoding="utf-8")
    return [json.loads(line) for line in text.splitlines(keepends=True) if line.endswith("\n")]


def files_under(folder):
    """Every file below a folder, as sorted path texts."""
    return sorted(str(path) for path in pathlib.Path(folder).rglob("*") if path.is_file())


def end_group(pgid, timeout=10):
    """Waits for the processes left in a process group to end, then kills any that remain."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            os.killpg(pgid, signal.SIGKILL if time.monotonic() > deadline else 0)
        except ProcessLookupError:
            return
        time.sleep(POLL_INTERVAL)


@contextlib.contextmanager
def process(args, **popen):
    """A child process in its own session (so a Ctrl-C in the terminal reaches only the harness,
    which then stops everything in order), ended on exit: SIGTERM, then SIGKILL if it lingers.
    Processes it started itself (WebKit's web and network processes) share its process group;
    they get time to end with it, then are killed."""
    with subprocess.Popen(args, start_new_session=True, **popen) as child:
        try:
            yield child
        finally:
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    child.kill()
            end_group(child.pid)


@dataclasses.dataclass(frozen=True)
class ProcessEntry:
    pid: int
    parent: int
    # The kernel's one-letter state: "Z" for one that has ended and not been waited for.
    state: str
    # As the kernel keeps it, cut to 15 characters.
    name: str


def processes():
    """Every process in /proc at this moment, read from its stat line."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text(errors="replace")
        except OSError:  # ended meanwhile
            continue
        # "pid (name) state ppid ...": the name may hold spaces and parentheses.
        state, parent = stat[stat.rindex(")") + 2:].split()[:2]
        found.append(ProcessEntry(int(entry.name), int(parent), state,
                                  stat[stat.index("(") + 1:stat.rindex(")")]))
    return found


# The web process's name as the kernel keeps it: WebKitWebProcess, cut to 15 characters.
WEB_PROCESS_NAME = "WebKitWebProces"


def web_processes(pid):
    """The running WebKit web processes among the descendants of process `pid`: the shell's,
    each under the bubblewrap processes of its sandbox, if it has one."""
    every = processes()
    children = collections.defaultdict(list)
    for entry in every:
        children[entry.parent].append(entry)
    found, pending = [], list(children[pid])
    while pending:
        entry = pending.pop()
        pending += children[entry.pid]
        if entry.name == WEB_PROCESS_NAME and entry.state != "Z":
            found.append(entry.pid)
    return found


@contextlib.contextmanager
def port_lock(port):
    """Holds a lock named after a port while a test serves on it: the ports are fixed at build
    time, so test runs from other build folders on this machine take turns with this one."""
    with open(pathlib.Path(tempfile.gettempdir()) / f"vornake-e2e-port-{port}.lock", "a") as lock:
        def taken():
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return True
            except BlockingIOError:
                return False
        wait_until(taken, f"other tests to stop using port {port}")
        yield


def read_line(fd, child, what, timeout=DEADLINE):
    """The first line a child writes to a pipe (descriptor fd), read with a deadline."""
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise AssertionError(f"gave up after {timeout:.0f} s waiting for {what}")
        ready, _, _ = select.select([fd], [], [], remaining)
        if ready:
            chunk = os.read(fd, 256)
            if not chunk:
                raise AssertionError(f"{what}: the process ended first (status {child.wait()})")
            data += chunk
    return data.decode().strip()


@dataclasses.dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int


@dataclasses.dataclass(frozen=True)
class Margins:
    top: int = 0
    bottom: int = 0
    left: int = 0
    right: int = 0


class Desktop:
    """Xvfb on a free display number with openbox managing its windows. `env` holds the
    DISPLAY to reach it. Margins reserve screen edges, as panels would: the work area is what
    they leave. openbox is configured to place windows that ask for no position at the top-left
    of the work area rather than in its centre, so that centring is the shell's own doing. With
    `alt_click_to_windows`, a click with Alt held reaches the window under the pointer, as with
    GNOME's window manager (which moves windows with Super and a drag), instead of starting
    openbox's move of the window."""

    def __init__(self, workdir, margins=Margins(), alt_click_to_windows=False, screen=SCREEN):
        self.workdir = pathlib.Path(workdir)
        self.margins = margins
        self.alt_click_to_windows = alt_click_to_windows
        self.screen = screen
        self.env = {}

    def __enter__(self):
        self.workdir.mkdir(parents=True, exist_ok=True)
        with contextlib.ExitStack() as stack:
            self._start_xvfb(stack)
            self._start_openbox(stack)
            self._stack = stack.pop_all()
        return self

    def __exit__(self, *exc):
        self._stack.close()

    def _start_xvfb(self, stack):
        # -displayfd: Xvfb picks a free display number and writes it once it accepts clients.
        # -noreset: no server reset (which refuses connections for a moment) whenever the last
        # client, such as a one-off xprop, disconnects.
        log = stack.enter_context(open(self.workdir / "xvfb.log", "wb"))
        reader, writer = os.pipe()
        stack.callback(os.close, reader)
        try:
            xvfb = stack.enter_context(process(
                ["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{self.screen[0]}x{self.screen[1]}x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=[writer], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log))
        finally:
            os.close(writer)
        display = read_line(reader, xvfb, "Xvfb to report its display number")
        self.env = {"DISPLAY": f":{display}", "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        run(["xdpyinfo"], self.env)

    def _start_openbox(self, stack):
        rc = OPENBOX_RC.read_text()
        m = self.margins
        rc, margins = re.subn(
            r"<margins>.*?</margins>",
            f"<margins><top>{m.top}</top><bottom>{m.bottom}</bottom>"
            f"<left>{m.left}</left><right>{m.right}</right></margins>", rc, flags=re.S)
        rc, centre = re.subn(r"(<placement>.*?)<center>yes</center>", r"\1<center>no</center>",
                             rc, flags=re.S)
        if (margins, centre) != (1, 1):
            raise AssertionError(f"{OPENBOX_RC} has no <margins> or placement <center> to change")
        if self.alt_click_to_windows:
            rc, alt_left = re.subn(r'<mousebind button="A-Left".*?</mousebind>', "", rc, flags=re.S)
            if alt_left == 0:
                raise AssertionError(f"{OPENBOX_RC} has no Alt+click binding to remove")
        config = self.workdir / "openbox-rc.xml"
        config.write_text(rc)
        home = self.workdir / "openbox-home"
        home.mkdir(exist_ok=True)
        log = stack.enter_context(open(self.workdir / "openbox.log", "wb"))
        stack.enter_context(process(
            ["openbox", "--sm-disable", "--config-file", str(config)],
            env={**self.env, "HOME": str(home)}, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=log))
        wait_until(lambda: self.root_property("_NET_SUPPORTING_WM_CHECK")
                   and self.root_property("_NET_WORKAREA"), "openbox to manage the display")

    def root_property(self, name):
        return xprop(["-root"], name, self.env)

    def drag(self, start, end, done, what):
        """Presses the left mouse button at `start` and moves the pointer to `end` until done()
        is true, then releases the button: a user dragging with the mouse. Points are (x, y)
        on the screen. The window manager starts a drag on one motion and follows it on later
        ones, so the pointer keeps moving (between `end` and a pixel beside it) until then."""
        run(["xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1"], self.env)
        targets = itertools.cycle([end, (end[0] + 1, end[1] + 1)])

        def moved():
            x, y = next(targets)
            run(["xdotool", "mousemove", str(x), str(y)], self.env)
            return done()
        try:
            wait_until(moved, what)
        finally:
            run(["xdotool", "mouseup", "1"], self.env)

    def work_area(self):
        """The first desktop's work area (_NET_WORKAREA), in pixels."""
        values = [int(v) for v in self.root_property("_NET_WORKAREA").split(",")[:4]]
        return Rect(*values)


class Compositor:
    """A Wayland session without a GPU or input devices: weston with its headless backend and
    desktop shell, on a screen of SCREEN's size, its socket in a runtime folder of its own. With
    `xwayland`, weston also serves X clients through XWayland, as Wayland sessions do. `env`
    holds what a session gives its programs: the runtime folder and WAYLAND_DISPLAY, and
    DISPLAY for XWayland."""

    SOCKET = "wayland-vornake"

    def __init__(self, workdir, xwayland=False):
        self.workdir = pathlib.Path(workdir)
        self.xwayland = xwayland
        self.runtime = self.workdir / "runtime"
        self.env = {}

    def __enter__(self):
        self.runtime.mkdir(mode=0o700, parents=True, exist_ok=True)
        log_path = self.workdir / "weston.log"
        with contextlib.ExitStack() as stack:
            log = stack.enter_context(open(log_path, "wb"))
            weston = stack.enter_context(process(
                ["weston", "--no-config", "--backend=headless-backend.so", f"--socket={self.SOCKET}",
                 "--idle-time=0", f"--width={SCREEN[0]}", f"--height={SCREEN[1]}",
                 *(["--xwayland"] if self.xwayland else [])],
                env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(self.workdir),
                     "XDG_RUNTIME_DIR": str(self.runtime)},
                stdin=subprocess.DEVNULL, stdout=log, stderr=log))

            def listening():
                if weston.poll() is not None:
                    raise AssertionError(f"weston ended with status {weston.returncode}: "
                                         f"{log_path.read_text(errors='replace')}")
                return (self.runtime / self.SOCKET).exists()
            wait_until(listening, "weston to listen")
            self.env = {"XDG_RUNTIME_DIR": str(self.runtime), "WAYLAND_DISPLAY": self.SOCKET}
            if self.xwayland:
                # XWayland starts when its first client connects; weston picks a free display
                # number and says which.
                found = wait_until(
                    lambda: re.search(r"xserver listening on display (:\d+)",
                                      log_path.read_text(errors="replace")),
                    "weston to open an X display for XWayland")
                self.env["DISPLAY"] = found.group(1)
            self._stack = stack.pop_all()
        return self

    def __exit__(self, *exc):
        self._stack.close()


class DemoServer:
    """tests/demo/server.py on 127.0.0.1:port, logging to a file that the waits read. Its
    standard error goes where `stderr` says (as for subprocess), by default the caller's;
    `options` are more of its command-line options."""

    def __init__(self, script, port, log, stderr=None, options=()):
        self.script = script
        self.port = port
        self.log = pathlib.Path(log)
        self.stderr = stderr
        self.options = tuple(options)

    def __enter__(self):
        self.log.touch()
        with contextlib.ExitStack() as stack:
            server = stack.enter_context(process(
                [sys.executable, str(self.script), "--port", str(self.port), "--log", str(self.log),
                 *self.options],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=self.stderr))
            self.url = read_line(server.stdout.fileno(), server, "the demo server to listen")
            self._stack = stack.pop_all()
        return self

    def __exit__(self, *exc):
        self._stack.close()

    def entries(self):
        """Every complete line of the log so far, parsed."""
        return json_lines(self.log)

    def mark(self):
        """A position in the log: waits given it look only at later entries."""
        return len(self.entries())

    def wait_for(self, predicate, what, since=0, timeout=DEADLINE):
        """The first log entry after `since` that matches the predicate."""
        def found():
            return next((e for e in self.entries()[since:] if predicate(e)), None)
        return wait_until(found, what, timeout)

    def reports(self, event, since=0):
        """The JSON of every report of the given event after `since`."""
        return [e["report"] for e in self.entries()[since:]
                if (e.get("report") or {}).get("event") == event]

    def wait_for_report(self, event, what=None, since=0, where=lambda report: True):
        """The JSON of the first report of the given event (that also satisfies `where`)."""
        return wait_until(lambda: next((r for r in self.reports(event, since) if where(r)), None),
                          what or f'the page to report "{event}"')

    def wait_for_page(self, path, since=0):
        """The "loaded" report of the demo page at `path` (its URL's path)."""
        return self.wait_for_report(
            "loaded", f'{path} to report "loaded"', since,
            where=lambda r: urllib.parse.urlsplit(r["location"]).path == path)


class SessionBus:
    """A D-Bus session bus of the test's own, as every desktop session has; `env` points a
    client at it. WebKit's media capture looks for one and warns when there is none. The
    services the bus starts (at-spi2-core's accessibility bus) get `daemon_env` (by default the
    harness's environment), so that they find the session's runtime folder."""

    def __init__(self, daemon_env=None):
        self.daemon_env = daemon_env

    def __enter__(self):
        with contextlib.ExitStack() as stack:
            bus = stack.enter_context(process(
                ["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=self.daemon_env,
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL))
            address = read_line(bus.stdout.fileno(), bus, "the session bus to report its address")
            self.env = {"DBUS_SESSION_BUS_ADDRESS": address}
            self._stack = stack.pop_all()
        return self

    def __exit__(self, *exc):
        self._stack.close()


class AccessibilityBus:
    """The accessibility bus of a desktop session, on the session bus whose environment is
    `session` (a SessionBus's env): at-spi2-core's launcher, which starts the bus (a D-Bus
    daemon of its own, with its socket in the `runtime` folder) and answers where it is; the bus
    starts the registry, which lists the applications, when a client first asks for it."""

    LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

    def __init__(self, session, runtime):
        self.session = dict(session)
        self.runtime = pathlib.Path(runtime)

    def __enter__(self):
        self.runtime.mkdir(mode=0o700, parents=True, exist_ok=True)
        env = {**self.session, "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "HOME": str(self.runtime), "XDG_RUNTIME_DIR": str(self.runtime)}
        with contextlib.ExitStack() as stack:
            stack.enter_context(process(
                [self.LAUNCHER, "--launch-immediately"], env=env, stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_until(lambda: self._address(env), "the accessibility bus to say where it is")
            self._stack = stack.pop_all()
        return self

    def __exit__(self, *exc):
        self._stack.close()

    @staticmethod
    def _address(env):
        out = run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                   "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env, check=False).strip()
        return out if out.startswith("unix:") else None


class PulseAudio:
    """A PulseAudio daemon of the test's own, in its own runtime folder, with a virtual capture
    device, a real microphone for the web view, and a sink that plays nowhere (WebKit's audio
    output waits for a device to play to). The microphone is silent (a null source) or, with
    `tone`, plays a quiet steady tone, which a level meter shows. `env` points a client at it.

    Its clients are admitted with the PulseAudio cookie in the file `cookie` (made when there is
    none), by default one in its own folder. Where the clients look for theirs in a folder that
    they see but cannot write to, as WebKit's sandboxed web process sees the user's
    pulse_cookie() folder, that cookie must be there: each client that finds none writes
    "Failed to load cookie file from cookie: Read-only file system" on standard error."""

    # The tone's pitch, and the microphone's volume as pactl reads it: about a quarter of full
    # scale, a root mean square of 0.076.
    TONE_HZ = 440
    TONE_VOLUME = "60%"
    MICROPHONE = "virtmic"
    SPEAKER = "virtspeaker"

    def __init__(self, runtime, tone=False, cookie=None):
        self.runtime = pathlib.Path(runtime)
        self.tone = tone
        self.cookie = pathlib.Path(cookie) if cookie else self.runtime / "cookie"
        self.env = {}

    def _microphone_modules(self):
        if not self.tone:
            return [f"module-null-source source_name={self.MICROPHONE}"]
        # module-sine-source would be simpler, but it hands its tone over two seconds at a time
        # whatever latency a client asks for, and a live capture (WebKit's) hears silence
        # between the bursts. So the tone plays into a sink of its own, which plays nowhere, and
        # the microphone records that sink's monitor, whose blocks follow the latency a capture
        # asks for. A loopback reads the monitor all along, so that the sink renders in short
        # blocks from the start: left alone it renders two seconds ahead, and a capture that
        # starts then hears nothing until those two seconds are over.
        return ["module-null-sink sink_name=tone channels=1 channel_map=mono",
                f"module-sine sink=tone frequency={self.TONE_HZ}",
                f"module-loopback source=tone.monitor sink={self.SPEAKER} latency_msec=20",
                f"module-remap-source master=tone.monitor source_name={self.MICROPHONE} "
                f"source_properties='device.description=\"Sine tone at {self.TONE_HZ} Hz\"'"]

    def __enter__(self):
        self.runtime.mkdir(mode=0o700, parents=True, exist_ok=True)
        self._daemon_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                            "HOME": str(self.runtime), "XDG_RUNTIME_DIR": str(self.runtime)}
        # PulseAudio makes the cookie, not its folder.
        self.cookie.parent.mkdir(mode=0o700, parents=True, exist_ok=True)
        modules = [f"module-native-protocol-unix auth-cookie={self.cookie}",
                   f"module-null-sink sink_name={self.SPEAKER}", *self._microphone_modules()]
        run(["pulseaudio", "--daemonize=yes", "--exit-idle-time=-1", "-n",
             *(f"--load={module}" for module in modules)], self._daemon_env)
        socket = self.runtime / "pulse" / "native"
        wait_until(socket.exists, "the PulseAudio daemon to listen")
        self.env = {"PULSE_SERVER": f"unix:{socket}"}
        client_env = {**self._daemon_env, **self.env}
        # The tone's own sink is no speaker: the page's sound goes to the one that plays nowhere.
        run(["pactl", "set-default-sink", self.SPEAKER], client_env)
        run(["pactl", "set-default-source", self.MICROPHONE], client_env)
        if self.tone:
            run(["pactl", "set-source-volume", self.MICROPHONE, self.TONE_VOLUME], client_env)
        return self

    def __exit__(self, *exc):
        run(["pulseaudio", "--kill"], self._daemon_env, check=False)


def sound_server_address(env):
    """The address of the PulseAudio (or PipeWire's PulseAudio) server that answers a client in
    `env`, as PULSE_SERVER takes it, or None when none answers."""
    result = subprocess.run(["pactl", "info"], env=env, capture_output=True, text=True,
                            timeout=DEADLINE)
    found = re.search(r"^Server String: (.+)$", result.stdout, flags=re.M)
    if result.returncode != 0 or found is None:
        return None
    address = found.group(1)
    return f"unix:{address}" if address.startswith("/") else address


def pulse_cookie(env):
    """The PulseAudio cookie a client in `env` looks for first: `pulse/cookie` in its
    configuration folder. WebKit shows that folder to its sandboxed web process, read-only,
    when it exists."""
    config = env.get("XDG_CONFIG_HOME") or pathlib.Path(env["HOME"]) / ".config"
    return pathlib.Path(config) / "pulse" / "cookie"


class LaunchLog:
    """What the shell asked the system browser launcher to open: the recording launcher
    (tests/e2e/recording-launcher) appends the arguments of each run, as a JSON list, to this
    file as it starts, and again to `endings_path` as it ends."""

    def __init__(self, path, endings_path):
        self.path = pathlib.Path(path)
        self.endings_path = pathlib.Path(endings_path)

    def entries(self):
        return json_lines(self.path)

    def endings(self):
        """The runs that have ended so far, in the order they ended."""
        return json_lines(self.endings_path)

    def wait_for(self, count, what=None):
        """The entries, once there are at least `count` of them."""
        def enough():
            entries = self.entries()
            return entries if len(entries) >= count else None
        return wait_until(enough, what or f"{count} run(s) of the launcher")


class ChecksPage:
    """A demo page whose checks (checks.js) each run on a key press and then report "check";
    the page's "loaded" report names the keys."""

    def __init__(self, window, server, app_url, path):
        self.window = window
        self.server = server
        self.app_url = app_url
        self.path = path
        self.url = f"{app_url}{path}"
        self.keys = {}

    def wait_loaded(self, since=0):
        """The page's "loaded" report, once it has come; learns the keys from it."""
        loaded = self.server.wait_for_page(self.path, since)
        self.keys = loaded["keys"]
        return loaded

    def run(self, name):
        """Runs one check and returns its report."""
        since = self.server.mark()
        self.window.press(self.keys[name])
        return self.server.wait_for_report("check", f'the check "{name}" to report', since,
                                           where=lambda r: r["name"] == name)

    def go_to(self, name, path):
        """Runs a check that takes the window to another checks page, the one at `path`, and
        returns that page once it has loaded."""
        page = ChecksPage(self.window, self.server, self.app_url, path)
        since = self.server.mark()
        self.window.press(self.keys[name])
        page.wait_loaded(since)
        return page


class LinksPage(ChecksPage):
    """The demo app's link checks (/app/links.html), which the app page links to."""

    def __init__(self, window, server, app_url):
        super().__init__(window, server, app_url, "/app/links.html")

    def open(self):
        """Follows the app page's link to the checks with the keyboard, as a user would: Tab to
        the page's first link, then Return. Call once the app page has loaded. Returns the
        checks page's "loaded" report."""
        since = self.server.mark()
        self.window.press("Tab")
        self.window.press("Return")
        return self.wait_loaded(since)


class Profile:
    """A home folder and XDG base folders of its own, as a user's would be."""

    def __init__(self, root):
        self.root = root = pathlib.Path(root)
        self.home = root / "home"
        self.config = root / "config"
        self.data = root / "data"
        self.cache = root / "cache"
        self.state = root / "state"
        self.runtime = root / "runtime"
        for folder in (self.home, self.config, self.data, self.cache, self.state):
            folder.mkdir(parents=True, exist_ok=True)
        self.runtime.mkdir(mode=0o700, parents=True, exist_ok=True)

    def env(self):
        return {
            "HOME": str(self.home),
            "XDG_CONFIG_HOME": str(self.config),
            "XDG_DATA_HOME": str(self.data),
            "XDG_CACHE_HOME": str(self.cache),
            "XDG_STATE_HOME": str(self.state),
            "XDG_RUNTIME_DIR": str(self.runtime),
        }


@dataclasses.dataclass(frozen=True)
class Image:
    """A picture's pixels, row after row, three bytes (red, green, blue) each."""
    width: int
    height: int
    rgb: bytes

    @staticmethod
    def read(path, env):
        size = run(["identify", "-format", "%w %h", str(path)], env).split()
        data = subprocess.run(["convert", str(path), "-depth", "8", "rgb:-"], env=env,
                              capture_output=True, timeout=DEADLINE, check=True).stdout
        return Image(int(size[0]), int(size[1]), data)

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])

    def columns(self, wanted):
        """The x of every column with at least one pixel for which wanted((r, g, b)) holds."""
        return [x for x in range(self.width)
                if any(wanted(self.pixel(x, y)) for y in range(self.height))]


class Window:
    """A top-level X window, seen from outside as a user and the window manager see it."""

    def __init__(self, wid, env):
        self.id = wid
        self.env = env

    def _info(self):
        return run(["xwininfo", "-id", self.id], self.env)

    def _property(self, name):
        return xprop(["-id", self.id], name, self.env)

    def viewable(self):
        return "Map State: IsViewable" in self._info()

    def client(self):
        """The content area: position on the screen and size."""
        info = self._info()
        field = lambda label: int(re.search(rf"{label}:\s+(-?\d+)", info).group(1))
        return Rect(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                    field("Width"), field("Height"))

    def frame_extents(self):
        """The window manager's decoration around the content: a Margins."""
        value = self._property("_NET_FRAME_EXTENTS")
        if value is None:
            return None
        left, right, top, bottom = (int(v) for v in value.split(","))
        return Margins(top=top, bottom=bottom, left=left, right=right)

    def frame(self):
        """The whole window including its decoration, computed from the content area and the
        frame extents; the content area when the window manager gives none."""
        client, extents = self.client(), self.frame_extents() or Margins()
        return Rect(client.x - extents.left, client.y - extents.top,
                    client.width + extents.left + extents.right,
                    client.height + extents.top + extents.bottom)

    def titles(self):
        """The window's title as both of X's title properties hold it (ICCCM and EWMH)."""
        out = run(["xprop", "-id", self.id, "-notype", "WM_NAME", "_NET_WM_NAME"], self.env)
        return dict(re.findall(r'^(\w+) = "(.*)"$', out, flags=re.M))

    def wm_class(self):
        return self._property("WM_CLASS")

    def screenshot(self, path, rect=None):
        """Saves what the screen shows of the window (its frame by default) to a PNG."""
        rect = rect or self.frame()
        path = pathlib.Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        run(["import", "-window", "root",
             "-crop", f"{rect.width}x{rect.height}+{rect.x}+{rect.y}", "+repage", str(path)],
            self.env)
        return path

    def pixels(self, path, rect):
        """A screenshot of `rect` of the content area, saved to `path`, as an Image."""
        client = self.client()
        shot = self.screenshot(path, Rect(client.x + rect.x, client.y + rect.y,
                                          rect.width, rect.height))
        return Image.read(shot, self.env)

    def content_screenshot(self, path):
        """Saves the content area to a PNG as the window itself holds it, not as the screen
        shows it: XWayland's root window holds no picture to crop."""
        path = pathlib.Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        run(["import", "-window", self.id, str(path)], self.env)
        return path

    def pixel(self, x, y, scratch):
        """The colour the screen shows at (x, y) of the content area, as (r, g, b)."""
        client = self.client()
        shot = self.screenshot(scratch, Rect(client.x + x, client.y + y, 1, 1))
        out = run(["convert", str(shot), "-depth", "8", "-format", "%[fx:int(255*r)],"
                   "%[fx:int(255*g)],%[fx:int(255*b)]", "info:"], self.env)
        return tuple(int(v) for v in out.split(","))

    def press(self, key):
        """Types a key as a user would, into whichever window has the keyboard focus."""
        run(["xdotool", "key", "--clearmodifiers", key], self.env)

    def type(self, text):
        """Types text as a user would, key after key, into whichever window has the focus."""
        run(["xdotool", "type", "--clearmodifiers", text], self.env)

    def hold(self, key):
        """Presses a key and keeps it down (until release), as a user holding Alt does."""
        run(["xdotool", "keydown", key], self.env)

    def release(self, key):
        run(["xdotool", "keyup", key], self.env)

    def click(self, x, y, count=1):
        """A click of the primary button at (x, y) of the content area; with a count of 2, a
        double click."""
        client = self.client()
        run(["xdotool", "mousemove", str(client.x + x), str(client.y + y),
             "click", "--repeat", str(count), "1"], self.env)

    def activate(self):
        """Asks the window manager to raise the window and give it the keyboard focus, as a
        click on its title bar or a task bar does, and waits until it has the focus."""
        run(["xdotool", "windowactivate", "--sync", self.id], self.env)
        wait_until(self.focused, f"the window {self.id} to get the keyboard focus")

    def focused(self):
        return run(["xdotool", "getwindowfocus"], self.env).strip() == str(int(self.id, 0))

    def request_size(self, width, height):
        """Asks the window manager to resize the content area, as a program or a tiling
        action would."""
        run(["xdotool", "windowsize", self.id, str(width), str(height)], self.env)

    def close(self):
        """Asks the window manager to close the window, as its close button does."""
        run(["wmctrl", "-i", "-c", self.id], self.env)

    def request_position(self, x, y, tool="xdotool"):
        """Asks the window manager to move the window so that its frame's top-left corner is at
        (x, y), as a program (xdotool) or a pager (wmctrl) would."""
        if tool == "xdotool":
            run(["xdotool", "windowmove", self.id, str(x), str(y)], self.env)
        else:
            run(["wmctrl", "-i", "-r", self.id, "-e", f"0,{x},{y},-1,-1"], self.env)

    def set_maximized(self, maximized):
        """Asks the window manager to maximize the window, or to restore it, as the title bar's
        button does."""
        action = "add" if maximized else "remove"
        run(["wmctrl", "-i", "-r", self.id, "-b", f"{action},maximized_vert,maximized_horz"],
            self.env)

    def states(self):
        """The window manager's states of the window (_NET_WM_STATE), without the prefix."""
        atoms = (atom.strip() for atom in (self._property("_NET_WM_STATE") or "").split(","))
        return {atom.removeprefix("_NET_WM_STATE_") for atom in atoms if atom}


class Shell:
    """The shell binary running with the given environment (which holds the DISPLAY).
    stdio: "files", standard output and error go to files in `logs`; "inherit", the caller's;
    "closed", it starts with descriptors 0, 1 and 2 not open at all. `wrapper`: a command
    that sets the process up and then executes the shell (its last argument) in its place,
    keeping the process id."""

    def __init__(self, binary, env, logs=None, stdio="files", launches=None, wrapper=()):
        self.binary = binary
        self.env = env
        self.logs = pathlib.Path(logs) if logs else None
        self.stdio = stdio
        # The LaunchLog that the environment names, if any.
        self.launches = launches
        self.wrapper = list(wrapper)

    def __enter__(self):
        args = [*self.wrapper, str(self.binary)]
        with contextlib.ExitStack() as stack:
            streams = {"stdin": subprocess.DEVNULL}
            if self.stdio == "closed":
                args = ["sh", "-c", 'exec "$0" 0<&- 1>&- 2>&-', *args]
                streams = {}
            elif self.stdio == "files":
                self.logs.mkdir(parents=True, exist_ok=True)
                for stream in ("stdout", "stderr"):
                    streams[stream] = stack.enter_context(open(self.logs / stream, "wb"))
            self.process = stack.enter_context(process(args, env=self.env, **streams))
            self._stack = stack.pop_all()
        return self

    def __exit__(self, *exc):
        self._stack.close()

    @property
    def pid(self):
        return self.process.pid

    def stdout(self):
        return (self.logs / "stdout").read_text(errors="replace")

    def stderr(self):
        return (self.logs / "stderr").read_text(errors="replace")

    def running(self):
        return self.process.poll() is None

    def windows(self):
        """The ids of the shell's windows on the screen: not the override-redirect ones, which
        are toolkit helpers such as GTK's 1 × 1 drag-and-drop window, not windows a user sees."""
        out = run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)], self.env,
                  check=False)
        ids = [f"0x{int(i):x}" for i in out.split()]
        # A window gone since the search has no state to read, and is not counted either.
        return [i for i in ids if "Override Redirect State: no"
                in run(["xwininfo", "-id", i], self.env, check=False)]

    def other_windows(self, main):
        """The ids of the shell's windows besides `main` (a Window), such as its dialogs."""
        return [i for i in self.windows() if i != main.id]

    def window(self, framed=True):
        """The shell's window, once it is on the screen, and with `framed` once the window
        manager has said what decoration it put around it (_NET_FRAME_EXTENTS; weston's X
        window manager, for one, never does)."""
        def shown():
            if not self.running():
                raise AssertionError(f"the shell ended with status {self.process.returncode} "
                                     "before showing a window")
            ids = self.windows()
            if len(ids) > 1:
                raise AssertionError(f"the shell shows {len(ids)} windows, not one")
            window = Window(ids[0], self.env) if ids else None
            return window if window and window.viewable() and (
                window.frame_extents() or not framed) else None
        return wait_until(shown, "the shell's window to be shown")

    def signal(self, sig):
        self.process.send_signal(sig)

    def wait_exit(self, timeout=DEADLINE):
        """The exit status (negative: the signal that ended it)."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the shell was still running {timeout:.0f} s later") from None

    def descriptor(self, fd):
        """What the running shell has open as descriptor fd."""
        return os.readlink(f"/proc/{self.pid}/fd/{fd}")


@dataclasses.dataclass(frozen=True)
class Config:
    shell: pathlib.Path
    server: pathlib.Path
    app_url: str
    # The launcher the shell was built with: program, then fixed arguments.
    launcher: tuple
    artifacts: pathlib.Path

    @property
    def port(self):
        return urllib.parse.urlsplit(self.app_url).port

    def launch(self, url):
        """The arguments the recording launcher records when the shell hands it `url`."""
        return [*self.launcher[1:], url]


CONFIG = None


class ShellTestCase(unittest.TestCase):
    """Each test gets a fresh desktop (with margins, so the work area is not the screen), the
    demo server on the port the shell was built for (unless START_SERVER is false), and a
    temporary folder; its screenshots, the server log and the shell's output are kept in
    artifacts/<test name>/."""

    MARGINS = Margins(top=30, bottom=20, left=51, right=10)
    # Whether a click with Alt held reaches the window (see Desktop).
    ALT_CLICK_TO_WINDOWS = False
    # More options of the demo server, such as the page /app redirects to.
    SERVER_OPTIONS = ()
    # Whether setUp starts the demo server; a test that does not calls start_server itself.
    START_SERVER = True
    # Whether setUp starts the desktop; a test without one gives the shell a display itself.
    START_DESKTOP = True
    # The desktop's screen size in pixels.
    SCREEN = SCREEN

    def setUp(self):
        self.config = CONFIG
        self.artifacts = self.config.artifacts / self.id().split(".", 1)[1]
        shutil.rmtree(self.artifacts, ignore_errors=True)
        self.artifacts.mkdir(parents=True)
        stack = contextlib.ExitStack()
        self.addCleanup(stack.close)
        self.workdir = pathlib.Path(stack.enter_context(tempfile.TemporaryDirectory(prefix="vornake-e2e-")))
        self.desktop = None
        if self.START_DESKTOP:
            self.desktop = stack.enter_context(
                Desktop(self.workdir / "desktop", self.MARGINS, self.ALT_CLICK_TO_WINDOWS, self.SCREEN))
        stack.enter_context(port_lock(self.config.port))
        self._stack = stack
        self.runs = 0
        self.server = None
        if self.START_SERVER:
            self.start_server()

    def start_server(self):
        """Starts the demo server on the port the shell was built for (stopped when the test
        ends) and returns it."""
        self.server = self._stack.enter_context(
            DemoServer(self.config.server, self.config.port, self.artifacts / "server.log",
                       options=self.SERVER_OPTIONS))
        return self.server

    def start_shell(self, profile=None, stdio="files", launch_status=0, launch_delay=0,
                    env=None, wrapper=()):
        """Starts the shell (ended when the test ends, if it is still running), with `env` added
        to its environment (a value of None takes the variable away), through `wrapper` (see
        Shell). Its launcher records each run in the shell's LaunchLog, kept with the shell's
        output, and ends, `launch_delay` seconds after it starts, with `launch_status`."""
        self.runs += 1
        profile = profile or self.new_profile()
        logs = self.artifacts / f"shell-{self.runs}"
        launches = LaunchLog(logs / "launches.jsonl", logs / "launch-endings.jsonl")
        env = {
            **(self.desktop.env if self.desktop else {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}),
            **profile.env(),
            "LANG": "C.UTF-8",
            # No accessibility bus here; without this GTK warns about it on standard error.
            "NO_AT_BRIDGE": "1",
            # Nor does WebKit's sandboxed web process then warn that it cannot reach the
            # accessibility bus proxy it is told of, which WebKit starts only for a bus.
            "WEBKIT_A11Y_BUS_ADDRESS": "",
            # No session bus for dconf either; without this GTK's file chooser warns on standard
            # error each time it saves its settings.
            "GSETTINGS_BACKEND": "memory",
            # The test build may be sanitised; WebKit's own allocations are not ours to judge.
            "ASAN_OPTIONS": "detect_leaks=0",
            "VORNAKE_TEST_LAUNCH_LOG": str(launches.path),
            "VORNAKE_TEST_LAUNCH_STATUS": str(launch_status),
            "VORNAKE_TEST_LAUNCH_DELAY": str(launch_delay),
            "VORNAKE_TEST_LAUNCH_END_LOG": str(launches.endings_path),
            **(env or {}),
        }
        env = {name: value for name, value in env.items() if value is not None}
        logs.mkdir(parents=True, exist_ok=True)
        shell = Shell(self.config.shell, env, logs, stdio, launches, wrapper)
        return self._stack.enter_context(shell)

    def new_profile(self):
        return Profile(tempfile.mkdtemp(prefix="profile-", dir=self.workdir))

    def wait_until_loaded(self, since=0):
        """The "loaded" report of the app page, once the shell has opened it."""
        return self.server.wait_for_page("/app", since)

    def open_link_checks(self, **shell_options):
        """Starts the shell (with `shell_options`) and follows the app page's link to the link
        checks. Returns the shell, the LinksPage and its "loaded" report."""
        shell = self.start_shell(**shell_options)
        page = LinksPage(shell.window(), self.server, self.config.app_url)
        self.wait_until_loaded()
        return shell, page, page.open()

    def tab_to(self, window, target):
        """Presses Tab in the window until the app page reports the focus on `target` (as the
        page names it: "input#message")."""
        def reached():
            since = self.server.mark()
            window.press("Tab")
            focus = self.server.wait_for_report("focus", "the page to report the focus", since)
            return focus["target"] == target
        wait_until(reached, f"Tab to reach {target}")

    def caught_up(self, window, report="key"):
        """Types a key into the window and waits for the page to report it (as `report`: the
        app page's "key", the keyboard page's "keydown"). X delivers a client's events in
        order, so by then the shell has handled every earlier event about its window, such as
        the window manager's report of a move it has made."""
        since = self.server.mark()
        window.press("k")
        self.server.wait_for_report(report, 'the page to report the key "k"', since)

    def stop(self, shell, sig=signal.SIGTERM):
        """Ends the shell with a signal and checks that it exits normally, status 0."""
        shell.signal(sig)
        self.assertEqual(shell.wait_exit(), 0, f"exit status after {sig.name}")

    def assert_silent(self, shell):
        """Checks that the shell wrote nothing on standard output or error."""
        self.assertEqual(shell.stdout(), "", "standard output")
        self.assertEqual(shell.stderr(), "", "standard error")


def exit_on_sigterm():
    """Turns SIGTERM into a normal exit, so that every context manager stops its processes."""
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))


def main():
    """Entry point of a scenario file: harness options, then unittest's own."""
    global CONFIG
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", type=pathlib.Path, required=True, help="the shell binary")
    parser.add_argument("--server", type=pathlib.Path, required=True, help="tests/demo/server.py")
    parser.add_argument("--app-url", required=True, help="the app address the shell was built with")
    parser.add_argument("--launcher", action="append", required=True,
                        help="the launcher the shell was built with, one option per element "
                             "(program, then fixed arguments; write --launcher=ARG)")
    parser.add_argument("--artifacts", type=pathlib.Path, required=True,
                        help="folder for screenshots, logs and output")
    args, rest = parser.parse_known_args()
    CONFIG = Config(args.shell.resolve(), args.server.resolve(), args.app_url,
                    tuple(args.launcher), args.artifacts.resolve())
    exit_on_sigterm()
    unittest.main(argv=[sys.argv[0], *rest])
