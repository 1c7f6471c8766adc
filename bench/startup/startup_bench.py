#!/usr/bin/env python3
"""Whole-process start-up benchmark: the test build of the shell against the reference program (a
bare GTK + WebKitGTK window on the same page), run in turns under Xvfb with openbox against the
demo web app. Each run starts with an empty home folder and empty XDG folders (a first start:
no profile, no caches), for both programs alike; with --later-starts, each program keeps its
own folders from one run to the next, after a start that is not measured (the start a user
makes every day: the website data, the caches and what the shell kept from the last start).
The reference's web processes run in WebKit's sandbox wherever the shell's do: where bubblewrap
can give a process the namespaces WebKit asks for.

Per run it measures:
- load: from just before the process is spawned to the demo page's "loaded" report (sent from
  the window's load event) reaching the server. Both ends are wall-clock readings of the same
  machine: the server stamps the report as it arrives, so the figure does not depend on how
  often this driver polls the log, and the driver can poll slowly and leave the CPU to WebKit.
- PSS: /proc/PID/smaps_rollup summed over the process and all its descendants (WebKit's web and
  network processes), read a fixed settle time after the load.
- inside the page: when the page asked for its style sheet and when its load event came, each
  counted from the first byte of the page's response, as the page's own navigation timing
  gives them (in whole milliseconds in WebKit) in its "loaded" report. Everything before the
  response (the process's start, the web process's) is left out, so these show the page's own
  part of a start, the part that what the shell puts into every page adds to, in far fewer
  runs than the whole load.
Then it sends SIGTERM and waits until the process and its children have ended.

The two programs take turns at going first. Prints every run, the medians, the ratios shell /
reference of the medians and the medians of the run-by-run ratios with their 95 % intervals,
and the mean run-by-run differences inside the page with theirs.
Exits 0, or 1 when a run does not load the page within the harness's deadline."""

import argparse
import collections
import contextlib
import dataclasses
import os
import pathlib
import random
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import harness  # noqa: E402

# Time between the load and the memory reading, the same for both programs: lets the web
# process finish the work that follows the load event (first paint, the page's reports).
SETTLE = 1.0


def descendants(pid):
    """pid and every process below it, found through the parent links in /proc."""
    children = collections.defaultdict(list)
    for process in harness.processes():
        children[process.parent].append(process.pid)
    found, pending = [], [pid]
    while pending:
        found.append(pending.pop())
        pending.extend(children[found[-1]])
    return found


def pss_kib(pid):
    """The process's proportional set size in KiB; 0 when it has ended."""
    try:
        text = pathlib.Path(f"/proc/{pid}/smaps_rollup").read_text()
    except OSError:
        return 0
    return sum(int(line.split()[1]) for line in text.splitlines() if line.startswith("Pss:"))


def program_name(pid):
    """The file name of the program the process runs (comm would cut it to 15 characters)."""
    try:
        return pathlib.Path(os.readlink(f"/proc/{pid}/exe")).name
    except OSError:
        return "?"


def sandbox_runs():
    """Whether bubblewrap can run a process as WebKit runs a web process (the shell asks the
    same at start-up and, where it cannot, runs its web processes unsandboxed)."""
    try:
        return subprocess.run(
            ["/usr/bin/bwrap", "--unshare-uts", "--unshare-pid", "--unshare-net", "--ro-bind",
             "/", "/", "--proc", "/proc", "--dev", "/dev", "--", "/usr/bin/true"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            check=False).returncode == 0
    except OSError:
        return False


def is_app_loaded(entry):
    report = entry.get("report") or {}
    return (report.get("event") == "loaded"
            and urllib.parse.urlsplit(report.get("location", "")).path == "/app")


@dataclasses.dataclass(frozen=True)
class Run:
    """A program that fresh_run started."""
    name: str
    child: subprocess.Popen
    output: pathlib.Path
    # Wall-clock time just before the process was spawned.
    spawned: float

    def check_running(self, before):
        """Fails, with the program's output, when it has ended (before what was awaited)."""
        if self.child.poll() is not None:
            raise AssertionError(
                f"{self.name} ended with status {self.child.returncode} before {before}:\n"
                f"{self.output.read_text(errors='replace')}")

    def memory(self):
        """{program: PSS KiB} over the process and all its descendants."""
        memory = collections.Counter()
        for pid in descendants(self.child.pid):
            memory[program_name(pid)] += pss_kib(pid)
        return memory


@contextlib.contextmanager
def fresh_run(name, command, desktop, workdir, kept_profile=None):
    """Runs a program on the desktop with an empty home folder and XDG folders of its own, or
    those under `kept_profile` as an earlier run left them, its output in a file; yields its
    Run. On the way out ends it with SIGTERM and waits until it and every process it started
    have ended."""
    with tempfile.TemporaryDirectory(prefix=f"{name}-", dir=workdir) as root:
        profile = harness.Profile(kept_profile or pathlib.Path(root) / "profile")
        env = {**desktop.env, **profile.env(), "LANG": "C.UTF-8", "NO_AT_BRIDGE": "1"}
        if "ASAN_OPTIONS" in os.environ:
            env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"]
        output = pathlib.Path(root) / "output"
        with open(output, "wb") as log:
            spawned = time.time()
            with harness.process(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                 stderr=log) as child:
                try:
                    yield Run(name, child, output, spawned)
                finally:
                    processes = descendants(child.pid)
            # Leaving process() sent SIGTERM and waited for the process group; a descendant
            # may have left the group, so each is waited for.
            harness.wait_until(lambda: not any(os.path.exists(f"/proc/{pid}") for pid in processes),
                               f"the processes of {name} to end")


def page_timing(report):
    """(style sheet asked for, load event) in ms from the first byte of the page's response,
    from the page's "loaded" report."""
    timing = report["navigation"]
    return (timing["styleSheetRequested"] - timing["responseStart"],
            timing["loadEventStart"] - timing["responseStart"])


def measure(name, command, desktop, server, workdir, kept_profile=None):
    """One run of a program on a fresh profile, or the kept one: (load seconds, {program: PSS
    KiB}, the page's timing as page_timing gives it)."""
    since = server.mark()
    with fresh_run(name, command, desktop, workdir, kept_profile) as run:
        def loaded():
            run.check_running("the page loaded")
            return next((e for e in server.entries()[since:] if is_app_loaded(e)), None)
        entry = harness.wait_until(loaded, f"{name} to load the app page")
        time.sleep(SETTLE)
        memory = run.memory()
    return entry["time"] - run.spawned, memory, page_timing(entry["report"])


def mib(kib):
    return kib / 1024


# Resamples behind each interval; a fixed seed makes the same runs print the same interval.
RESAMPLES = 10000


def bootstrap_interval(values, statistic, confidence=0.95):
    """The percentile bootstrap interval of `statistic` of `values`: how far this many runs'
    figure may be from the one more runs would give. None for fewer than 4 values."""
    if len(values) < 4:
        return None
    pick = random.Random(0)
    figures = sorted(statistic(pick.choices(values, k=len(values))) for _ in range(RESAMPLES))
    tail = (1 - confidence) / 2
    return figures[int(tail * RESAMPLES)], figures[int((1 - tail) * RESAMPLES) - 1]


def described(values, statistic, digits):
    """`statistic` of the values, with its 95 % interval when there are enough of them."""
    text = f"{statistic(values):.{digits}f}"
    interval = bootstrap_interval(values, statistic)
    if interval is not None:
        text += f" (95 % interval {interval[0]:.{digits}f} to {interval[1]:.{digits}f})"
    return text


def program_options(description, reference):
    """A parser of the options that every benchmark of the shell against a reference program
    takes: the two programs (`reference` names the reference's file), the demo web app's server
    and the app address."""
    parser = argparse.ArgumentParser(description=description,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--shell", type=pathlib.Path, required=True,
                        help="the test build of the shell (vornake-test-shell)")
    parser.add_argument("--reference", type=pathlib.Path, required=True,
                        help=f"the reference program ({reference})")
    parser.add_argument("--server", type=pathlib.Path,
                        default=ROOT / "tests" / "demo" / "server.py",
                        help="the demo web app's server (default: %(default)s)")
    parser.add_argument("--app-url", default="http://127.0.0.1:47615",
                        help="the app address the shell was built with (default: %(default)s)")
    return parser


def parse_args():
    parser = program_options(__doc__, "startup_reference")
    parser.add_argument("--runs", type=int, default=5, help="runs of each program (default: 5)")
    parser.add_argument("--later-starts", action="store_true",
                        help="measure later starts: each program keeps its folders between runs")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    return args


def main():
    args = parse_args()
    harness.exit_on_sigterm()
    sandbox = sandbox_runs()
    print(f"web content sandbox: {'on' if sandbox else 'off (bubblewrap cannot run here)'}")
    print(f"starts: {'later (folders kept)' if args.later_starts else 'first (empty folders)'}")
    programs = {
        "shell": [str(args.shell.resolve())],
        "reference": [str(args.reference.resolve()), *(["--sandbox"] if sandbox else []),
                      urllib.parse.urljoin(args.app_url, "/app")],
    }
    port = urllib.parse.urlsplit(args.app_url).port
    results = {name: [] for name in programs}
    with contextlib.ExitStack() as stack:
        workdir = pathlib.Path(stack.enter_context(
            tempfile.TemporaryDirectory(prefix="vornake-startup-")))
        desktop = stack.enter_context(harness.Desktop(workdir / "desktop"))
        stack.enter_context(harness.port_lock(port))
        # The server reports every connection that a program's end resets: noise here.
        server_errors = stack.enter_context(open(workdir / "server-stderr", "wb"))
        server = stack.enter_context(harness.DemoServer(
            args.server.resolve(), port, workdir / "server.log", stderr=server_errors))
        kept = {name: None for name in programs}
        if args.later_starts:
            for name, command in programs.items():
                kept[name] = workdir / f"{name}-profile"
                measure(name, command, desktop, server, workdir, kept[name])
        print(f"{'run':>3}  {'program':<9}  {'load ms':>7}  {'PSS MiB':>7}  PSS MiB by process",
              flush=True)
        for run in range(1, args.runs + 1):
            # The two take turns at going first, so that whatever one run leaves behind (the
            # kernel tearing down the sandbox's namespaces, caches) falls on each alike.
            order = list(programs.items())
            for name, command in order if run % 2 else reversed(order):
                try:
                    load, memory, page = measure(name, command, desktop, server, workdir,
                                                 kept[name])
                except AssertionError as failure:
                    print(f"startup_bench: run {run}: {failure}", file=sys.stderr)
                    return 1
                pss = sum(memory.values())
                results[name].append((load, pss, page))
                parts = ", ".join(f"{program} {mib(kib):.1f}"
                                  for program, kib in sorted(memory.items()))
                print(f"{run:>3}  {name:<9}  {load * 1000:>7.0f}  {mib(pss):>7.1f}  {parts}",
                      flush=True)

    print()
    medians = {}
    for name, runs in results.items():
        medians[name] = (statistics.median(load for load, _, _ in runs),
                         statistics.median(pss for _, pss, _ in runs))
        style_sheet, load_event = (statistics.mean(page[i] for _, _, page in runs) for i in (0, 1))
        print(f"median {name:<9}  load {medians[name][0] * 1000:.0f} ms  "
              f"PSS {mib(medians[name][1]):.1f} MiB  inside the page (means): style sheet "
              f"{style_sheet:.1f} ms, load event {load_event:.1f} ms")
    (shell_load, shell_pss), (reference_load, reference_pss) = medians.values()
    print(f"shell / reference  load {shell_load / reference_load:.3f}  "
          f"PSS {shell_pss / reference_pss:.3f}")
    # The two programs of one run ran back to back on the same machine state: the median of
    # their ratios is steadier than the ratio of the medians when the machine drifts.
    # Its interval says whether this many runs can tell a ratio from one a little above it.
    pairs = list(zip(results["shell"], results["reference"]))
    print("median of paired ratios  "
          f"load {described([s[0] / r[0] for s, r in pairs], statistics.median, 3)}  "
          f"PSS {described([s[1] / r[1] for s, r in pairs], statistics.median, 3)}")
    # Whole milliseconds: a mean over many runs resolves less than one, a median does not.
    differences = [[s[2][i] - r[2][i] for s, r in pairs] for i in (0, 1)]
    print("inside the page, mean of paired differences shell - reference  "
          f"style sheet {described(differences[0], statistics.mean, 1)} ms  "
          f"load event {described(differences[1], statistics.mean, 1)} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
