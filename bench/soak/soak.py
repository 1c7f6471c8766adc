#!/usr/bin/env python3
"""Soak: the test build of the shell under Xvfb with openbox, against the demo web app's soak
page (/app/soak.html), doing for a set time, in a loop, what a long day of use does: navigations
inside the app, handoffs to the system browser, page bridge invokes (refused, 50 a step), file
chooser dialogs (closed with Escape), moves and resizes of the window, and, every half
minute, the end of the page's process (killed, as a crash would end it) and the shell's reload.
Then it leaves the shell alone for a quiet phase and measures what it costs while idle.

Prints:
- the PSS of the shell and of its web processes at the start (the page loaded) and after each
  minute, so that a memory that keeps growing shows;
- how many times each step ran, and every line the shell wrote on standard error;
- over the quiet phase: the shell's own CPU time (all its threads) as a share of the wall time,
  and how often its threads woke (context switches per second, in all and by thread name; a
  timer waking the shell every second would add at least 1).
Exits 0, or 1 when the shell ends, a step does not finish, or the shell wrote an error line."""

import argparse
import collections
import contextlib
import itertools
import os
import pathlib
import signal
import sys
import tempfile
import time
import urllib.parse

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "bench" / "startup"))
import startup_bench  # noqa: E402  (it also puts tests/e2e on the import path)
import harness  # noqa: E402
from startup_bench import mib, pss_kib  # noqa: E402

SOAK_PAGE = "/app/soak.html"
# The shell reloads a page whose process ended at most three times a minute.
CRASH_INTERVAL = 30.0
# The window's two places and sizes, taken in turns.
PLACES = ((60, 50), (300, 200))
SIZES = ((1200, 800), (1000, 700))
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# How long a key press may take to reach the page before it counts as missed.
KEY_ANSWER_SECONDS = 2.0


def cpu_seconds(pid):
    """The user and system CPU time of every thread of a process so far."""
    stat = pathlib.Path(f"/proc/{pid}/stat").read_text()
    fields = stat[stat.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def context_switches(pid):
    """{thread id: (its name, its context switches so far, voluntary or not)} for every thread
    of a process."""
    switches = {}
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            status = (task / "status").read_text()
            name = (task / "comm").read_text().strip()
        except OSError:  # the thread ended meanwhile
            continue
        switches[task.name] = (name, sum(int(line.split()[1]) for line in status.splitlines()
                                         if line.split(":")[0].endswith("ctxt_switches")))
    return switches


def switches_since(before, after):
    """{thread name: context switches} between two readings, for the threads that switched:
    those of a thread that has ended since the first are not known, and a thread that started
    since counts from 0."""
    by_name = collections.Counter()
    for thread, (name, count) in after.items():
        by_name[name] += count - before.get(thread, (name, 0))[1]
    return {name: count for name, count in by_name.most_common() if count}


class Soak:
    def __init__(self, args, shell, window, server, launches):
        self.args = args
        self.shell = shell
        self.window = window
        self.server = server
        self.launches = launches
        self.page = harness.ChecksPage(window, server, args.app_url, SOAK_PAGE)
        self.counts = collections.Counter()
        self.memory = []
        self.ended_web_processes = []

    def check_running(self):
        if not self.shell.running():
            raise AssertionError(f"the shell ended with status {self.shell.process.returncode}")

    def read_memory(self, label):
        web = harness.web_processes(self.shell.pid)
        self.memory.append((label, pss_kib(self.shell.pid), sum(pss_kib(pid) for pid in web)))
        print(f"soak: {label}: shell {mib(self.memory[-1][1]):.1f} MiB, "
              f"web process {mib(self.memory[-1][2]):.1f} MiB", flush=True)

    def navigate(self):
        since = self.server.mark()
        self.window.press(self.page.keys["navigate"])
        self.page.wait_loaded(since)

    def handoff(self):
        before = len(self.launches.entries())
        if self.page.run("handoff")["opened"]:
            raise AssertionError("window.open returned a window")
        self.launches.wait_for(before + 1, "the launcher to be started")

    def invoke(self):
        seen = self.page.run("invoke")
        if seen["refused"] != seen["calls"]:
            raise AssertionError(f"invokes not refused: {seen}")
        self.counts["invoke calls"] += seen["calls"]

    def file_chooser(self):
        """Opens the open dialog and closes it with Escape, as a user changing their mind."""
        since = self.server.mark()
        self.window.press(self.page.keys["file-chooser"])
        others = harness.wait_until(lambda: self.shell.other_windows(self.window),
                                    "the open dialog to be shown")
        dialog = harness.Window(others[0], self.window.env)
        harness.wait_until(lambda: dialog.frame_extents() and dialog.focused(),
                           "the open dialog to have the keyboard")
        # The key that opened the dialog may reach its search field, which the first Escape
        # then clears; the next closes the dialog.
        def closed():
            dialog.press("Escape")
            return dialog.id not in self.shell.windows()
        harness.wait_until(closed, "Escape to close the open dialog")
        seen = self.server.wait_for_report("check", "the file input to report", since,
                                           where=lambda r: r["name"] == "file-chooser")
        if seen["after"] != "cancel":
            raise AssertionError(f"the file chooser was not cancelled: {seen}")
        self.until_keys_reach_the_page()

    def until_keys_reach_the_page(self):
        """Presses the page's "ready" key until the page reports it. When a key press opened
        the dialog (its release then went to the dialog), the page misses the first key that
        the window gets once the dialog has gone, though GTK hands it to the web view; a dialog
        opened with the mouse leaves no such gap."""
        def answered():
            since = self.server.mark()
            self.window.press(self.page.keys["ready"])
            try:
                return self.server.wait_for(
                    lambda e: (e.get("report") or {}).get("name") == "ready", "", since,
                    timeout=KEY_ANSWER_SECONDS)
            except AssertionError:
                return None
        harness.wait_until(answered, "the page to take keys again")

    def move_and_resize(self, turn):
        self.window.request_position(*PLACES[turn % 2])
        self.window.request_size(*SIZES[turn % 2])

    def crash(self):
        since = self.server.mark()
        pid = harness.wait_until(
            lambda: next((p for p in harness.web_processes(self.shell.pid)
                          if p not in self.ended_web_processes), None), "the web process")
        os.kill(pid, signal.SIGKILL)
        self.ended_web_processes.append(pid)
        self.page.wait_loaded(since)

    def run(self):
        started = time.monotonic()
        deadline = started + self.args.minutes * 60
        next_crash = started + CRASH_INTERVAL
        next_reading = started + 60
        self.read_memory("start")
        for turn in itertools.count():
            if time.monotonic() >= deadline:
                break
            steps = [("navigate", self.navigate), ("handoff", self.handoff),
                     ("invoke", self.invoke), ("file chooser", self.file_chooser),
                     ("move and resize", lambda: self.move_and_resize(turn))]
            if time.monotonic() >= next_crash:
                steps.append(("web process end and reload", self.crash))
                next_crash = time.monotonic() + CRASH_INTERVAL
            for name, step in steps:
                self.check_running()
                try:
                    step()
                except AssertionError as error:
                    raise AssertionError(f"turn {turn}, {name}: {error}") from None
                self.counts[name] += 1
            if time.monotonic() >= next_reading:
                self.read_memory(f"minute {round((time.monotonic() - started) / 60)}")
                next_reading += 60
        self.read_memory("end of the busy phase")

    def quiet(self):
        """The quiet phase: the shell's CPU share, and its context switches per second by
        thread name."""
        cpu, switches, start = (cpu_seconds(self.shell.pid), context_switches(self.shell.pid),
                                time.monotonic())
        time.sleep(self.args.quiet_minutes * 60)
        self.check_running()
        wall = time.monotonic() - start
        by_thread = switches_since(switches, context_switches(self.shell.pid))
        return ((cpu_seconds(self.shell.pid) - cpu) / wall,
                {name: count / wall for name, count in by_thread.items()})


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--shell", type=pathlib.Path, required=True,
                        help="the test build of the shell (vornake-test-shell)")
    parser.add_argument("--server", type=pathlib.Path,
                        default=ROOT / "tests" / "demo" / "server.py",
                        help="the demo web app's server (default: %(default)s)")
    parser.add_argument("--app-url", default="http://127.0.0.1:47615",
                        help="the app address the shell was built with (default: %(default)s)")
    parser.add_argument("--minutes", type=float, default=10.0,
                        help="how long the busy phase lasts (default: %(default)s)")
    parser.add_argument("--quiet-minutes", type=float, default=2.0,
                        help="how long the quiet phase lasts (default: %(default)s)")
    return parser.parse_args()


def main():
    args = parse_args()
    harness.exit_on_sigterm()
    port = urllib.parse.urlsplit(args.app_url).port
    with contextlib.ExitStack() as stack:
        workdir = pathlib.Path(stack.enter_context(tempfile.TemporaryDirectory(prefix="vornake-soak-")))
        desktop = stack.enter_context(harness.Desktop(workdir / "desktop"))
        # The end-to-end tests serve on the same port; runs take turns.
        stack.enter_context(harness.port_lock(port))
        server = stack.enter_context(harness.DemoServer(
            args.server.resolve(), port, workdir / "server.log",
            options=("--redirect-app", SOAK_PAGE)))
        profile = harness.Profile(workdir / "profile")
        launches = harness.LaunchLog(workdir / "launches.jsonl", workdir / "launch-endings.jsonl")
        env = {**desktop.env, **profile.env(), "LANG": "C.UTF-8", "NO_AT_BRIDGE": "1",
               "WEBKIT_A11Y_BUS_ADDRESS": "", "GSETTINGS_BACKEND": "memory",
               "ASAN_OPTIONS": "detect_leaks=0",
               "VORNAKE_TEST_LAUNCH_LOG": str(launches.path),
               "VORNAKE_TEST_LAUNCH_STATUS": "0", "VORNAKE_TEST_LAUNCH_DELAY": "0",
               "VORNAKE_TEST_LAUNCH_END_LOG": str(launches.endings_path)}
        shell = stack.enter_context(harness.Shell(args.shell.resolve(), env, workdir / "shell",
                                                  launches=launches))
        soak = Soak(args, shell, shell.window(), server, launches)
        soak.page.wait_loaded()
        print(f"soak: busy for {args.minutes:g} min, then quiet for {args.quiet_minutes:g} min",
              flush=True)
        soak.run()
        cpu_share, wakeups = soak.quiet()
        errors = [line for line in shell.stderr().splitlines() if line]

        print("soak: steps:", ", ".join(f"{name} {count}" for name, count in soak.counts.items()))
        first, last = soak.memory[0], soak.memory[-1]
        print(f"soak: PSS shell {mib(first[1]):.1f} -> {mib(last[1]):.1f} MiB, "
              f"web process {mib(first[2]):.1f} -> {mib(last[2]):.1f} MiB")
        print(f"soak: quiet phase: shell CPU {cpu_share * 100:.3f} %, "
              f"{sum(wakeups.values()):.2f} context switches/s (",
              ", ".join(f"{name} {rate:.2f}" for name, rate in wakeups.items()), ")", sep="")
        print(f"soak: standard error: {len(errors)} lines", *errors, sep="\n  ")
        return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
