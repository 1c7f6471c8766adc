#!/usr/bin/env python3
"""Runs a built shell for a person to use (scripts/run): on the current X display when it
answers, otherwise on a virtual one (Xvfb with openbox), with a runtime folder and a session bus
of its own when there are none, with a microphone (a sound server of its own, playing a quiet
tone, when none answers), and with the demo web app's server when given one. Once the app page
has loaded it saves a screenshot of the window. Runs until the shell ends or Ctrl-C, then stops
the shell, the server, the sound server and the display, in that order."""

import argparse
import contextlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import harness


def usable_display(env):
    if not env.get("DISPLAY"):
        return False
    return subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--shell", type=pathlib.Path, required=True, help="the shell binary")
    parser.add_argument("--server", type=pathlib.Path, help="tests/demo/server.py, to serve the demo app")
    parser.add_argument("--port", type=int, help="the demo server's port: the one the shell was built for")
    parser.add_argument("--screenshot", type=pathlib.Path, required=True,
                        help="where to save the screenshot of the loaded app")
    args = parser.parse_args()
    harness.exit_on_sigterm()

    env = dict(os.environ)
    with contextlib.ExitStack() as stack:
        workdir = pathlib.Path(stack.enter_context(tempfile.TemporaryDirectory(prefix="vornake-run-")))
        if not usable_display(env):
            desktop = stack.enter_context(harness.Desktop(workdir / "desktop"))
            env["DISPLAY"] = desktop.env["DISPLAY"]
            print(f"run: no usable X display, started a virtual one at {env['DISPLAY']}", flush=True)
        # A person's own sound server is used as it is. It is looked for before a runtime
        # folder is given below, and then named to the shell: without a runtime folder a client
        # finds PulseAudio's own per-user server elsewhere, where it does not look with one.
        sound_server = harness.sound_server_address(env)
        if not env.get("XDG_RUNTIME_DIR"):
            # As a desktop session has (logind makes it). Without one, GLib's runtime folder is
            # the cache folder, which WebKit binds whole into the web process's sandbox over the
            # session bus's proxy that it has put there: the page would find no session bus.
            runtime = workdir / "runtime"
            runtime.mkdir(mode=0o700)
            env["XDG_RUNTIME_DIR"] = str(runtime)
            if sound_server and not env.get("PULSE_SERVER"):
                env["PULSE_SERVER"] = sound_server
        if not env.get("DBUS_SESSION_BUS_ADDRESS"):
            # As a desktop session has: GTK's file chooser keeps its settings through it, and
            # WebKit's media capture looks for it.
            env.update(stack.enter_context(harness.SessionBus(daemon_env=env)).env)
        # Without a sound server the voice room would find no microphone, so the run gets one
        # whose microphone plays a quiet tone. It admits clients with the person's own
        # PulseAudio cookie, as their own sound server would: WebKit shows the web process the
        # folder it is in, read-only, where the web process could make none.
        if not sound_server:
            if shutil.which("pulseaudio"):
                pulse = harness.PulseAudio(workdir / "pulse", tone=True,
                                           cookie=harness.pulse_cookie(env))
                env.update(stack.enter_context(pulse).env)
                print("run: no sound server answered; started one whose microphone plays a quiet "
                      "tone", flush=True)
            else:
                print("run: no sound server answered; the voice room will find no microphone",
                      flush=True)
        server = None
        if args.server:
            server = stack.enter_context(harness.DemoServer(args.server, args.port, workdir / "server.log"))
            print(f"run: demo web app at {server.url}/app", flush=True)
        shell = stack.enter_context(harness.Shell(args.shell, env, stdio="inherit"))
        # Not every window manager says what decoration it put around the window.
        window = shell.window(framed=False)
        if server:
            server.wait_for_report("painted", "the app page to load and be drawn")
            try:
                window.screenshot(args.screenshot)
            except AssertionError:
                # In a Wayland session, XWayland's root window holds no picture to crop.
                window.content_screenshot(args.screenshot)
            print(f"run: the app has loaded; screenshot of the window: {args.screenshot}", flush=True)
        print("run: the shell is running; Ctrl-C stops it", flush=True)
        try:
            status = shell.process.wait()
        except KeyboardInterrupt:
            shell.process.terminate()
            status = shell.wait_exit()
        print(f"run: the shell ended with status {status}", flush=True)
        return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
