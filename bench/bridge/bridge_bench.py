#!/usr/bin/env python3
"""Page bridge benchmark: command round trips from page script, one after another, in the test
build of the shell and in the reference program (a bare GTK + WebKitGTK window whose custom
scheme handler answers every request at once with the shell's refusal, and whose script message
handler answers every message at once by running a script in the page that hands the same
refusal to the call whose id the message carries), under Xvfb with openbox against the demo web
app, each run on a fresh profile.

The demo app's bench page (/app/bridge-bench.html) makes the calls as soon as it has loaded and
times them: in the shell it invokes a command that the shell refuses, through the page bridge;
in the reference, where there is no bridge, it sends the bridge's request itself with fetch, or
(with ?reference=message) posts a message of the bridge's size, with ids of its own, to the
message handler itself and waits for the reply script that names the call.
WebKit's performance.now() moves in steps of 1 ms, so the page times groups of consecutive
calls (20): each group's time over its calls is one latency sample, of which the page gives the
median and the 99th percentile. The shell opens /app, which the demo server redirects to the
bench page of the run.

Runs:
- the reference and the shell on the bench page: the bridge's custom channel (a fetch to its
  URI scheme);
- the reference (posting messages) and the shell on /app/bridge-bench-csp.html, whose
  content-security policy blocks the custom channel, so that the bridge uses its message channel
  (a script message, answered by a script the shell runs in the page);
- the memory check: the shell on the custom channel; the PSS of the process and all its
  descendants is read as soon as the page reports its first 1,000 calls (the page carries on
  meanwhile) and again once it reports the last.

Prints, per channel, the calls, calls per second, the median and 99th percentile latency, the
ratios shell custom channel / reference custom scheme and shell message channel / reference
message handler of calls per second (with --runs N, N runs of each channel in turns, their
medians and the median of the run-by-run ratios, with their quartiles from 4 runs on), then the
memory check. Exits 0, or 1 when a run fails: a program ends, the page does not load or reports
a call that was not the refusal, or the calls did not go over the channel the run is for."""

import argparse
import contextlib
import dataclasses
import pathlib
import statistics
import sys
import tempfile
import urllib.parse

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "bench" / "startup"))
import startup_bench  # noqa: E402  (it also puts tests/e2e on the import path)
import harness  # noqa: E402
from startup_bench import mib  # noqa: E402

# The number of calls after which the memory check reads the PSS the first time.
FIRST_PHASE_CALLS = 1000
# How slow a phase may be before the wait for it gives up: far below any build's rate, even a
# sanitised one's, so that only a run that has stopped making progress fails.
SLOWEST_CALLS_PER_SECOND = 50


@dataclasses.dataclass(frozen=True)
class Channel:
    """One way of sending the calls: which program runs the page, and which page."""
    label: str
    program: str
    page: str
    # Whether the page's policy blocks the custom channel, so that the bridge has to use its
    # message channel.
    blocked: bool
    # How the page calls the reference, which has no bridge: "fetch" or "message".
    reference: str = "fetch"


SHELL_CUSTOM = Channel("shell custom channel", "shell", "/app/bridge-bench.html", blocked=False)
SHELL_MESSAGE = Channel("shell message channel", "shell", "/app/bridge-bench-csp.html",
                        blocked=True)
REFERENCE_CUSTOM = Channel("reference custom scheme", "reference", "/app/bridge-bench.html",
                           blocked=False)
# The same page as the shell's message channel; the reference never tries the custom scheme,
# so nothing is blocked.
REFERENCE_MESSAGE = Channel("reference message handler", "reference",
                            "/app/bridge-bench-csp.html", blocked=False, reference="message")
SPEED_CHANNELS = (REFERENCE_CUSTOM, SHELL_CUSTOM, REFERENCE_MESSAGE, SHELL_MESSAGE)
# Each shell channel and the reference it is measured against.
RATIOS = ((SHELL_CUSTOM, REFERENCE_CUSTOM), (SHELL_MESSAGE, REFERENCE_MESSAGE))
# The channel column's width.
LABEL_WIDTH = max(len(channel.label) for channel in SPEED_CHANNELS)


@dataclasses.dataclass
class BenchContext:
    """What every run shares: the programs, the desktop, the server's script and a work folder."""
    args: argparse.Namespace
    desktop: harness.Desktop
    workdir: pathlib.Path
    server_errors: object
    runs: int = 0

    def command(self, channel, page):
        """The shell opens its fixed start page, which the server redirects to `page`; the
        reference is given the page's address."""
        if channel.program == "shell":
            return [str(self.args.shell.resolve())]
        return [str(self.args.reference.resolve()), urllib.parse.urljoin(self.args.app_url, page)]


def page_report(run, server, event, what, timeout, where=lambda report: True):
    """The bench page's first report of `event` that satisfies `where`; fails when the page
    reports a failure or the program ends first."""
    def found():
        run.check_running(f'the bench page reported "{event}"')
        reports = [entry["report"] for entry in server.entries() if "report" in entry]
        failure = next((r for r in reports if r.get("event") == "bench-failed"), None)
        if failure is not None:
            raise AssertionError(f"{run.name}: the bench page failed: {failure['message']}")
        return next((r for r in reports if r.get("event") == event and where(r)), None)
    return harness.wait_until(found, what, timeout)


def bench(channel, phase_ends, context, on_phase=lambda report, run: None):
    """One run of the channel's program on its page, the calls in phases that end at the total
    numbers of calls in `phase_ends`. Calls on_phase(report, run) as each phase's report
    arrives and returns the page's start report and its phase reports."""
    context.runs += 1
    page = (f"{channel.page}?reference={channel.reference}"
            f"&phases={','.join(map(str, phase_ends))}")
    port = urllib.parse.urlsplit(context.args.app_url).port
    log = context.workdir / f"server-{context.runs}.log"
    with harness.DemoServer(context.args.server.resolve(), port, log, stderr=context.server_errors,
                            options=["--redirect-app", page]) as server:
        with startup_bench.fresh_run(channel.program, context.command(channel, page),
                                     context.desktop, context.workdir) as run:
            start = page_report(run, server, "bench-start", f"{run.name} to open {page}",
                                harness.DEADLINE)
            if start["bridge"] != (channel.program == "shell"):
                raise AssertionError(f"{run.name}: the bench page found the page bridge "
                                     f"{'' if start['bridge'] else 'not '}there")
            reports, done = [], 0
            for phase, end in enumerate(phase_ends, start=1):
                report = page_report(
                    run, server, "bench-phase", f"{run.name} to make {end} calls",
                    harness.DEADLINE + (end - done) / SLOWEST_CALLS_PER_SECOND,
                    where=lambda r: r["phase"] == phase)
                on_phase(report, run)
                if (report["blockedRequests"] > 0) != channel.blocked:
                    raise AssertionError(
                        f"{channel.label}: the page's policy blocked {report['blockedRequests']} "
                        f"requests, so the calls did not go over that channel")
                reports.append(report)
                done = end
    return start, reports


# A phase's figures as table columns, and their headings.
FIGURES_HEADER = f"{'calls':>7}  {'calls/s':>8}  {'median ms':>9}  {'p99 ms':>7}"


def figures(report):
    return (f"{report['calls']:>7}  {report['callsPerSecond']:>8.1f}  {report['medianMs']:>9.3f}"
            f"  {report['p99Ms']:>7.3f}")


def measure_speed(context):
    """The speed runs, the channels in turns, --runs times: prints each run, the medians when
    there are several, and the ratio of calls per second of each shell channel to its
    reference."""
    print(f"{'run':>3}  {'channel':<{LABEL_WIDTH}}  {FIGURES_HEADER}", flush=True)
    results, timing = {channel: [] for channel in SPEED_CHANNELS}, set()
    for run in range(1, context.args.runs + 1):
        for channel in SPEED_CHANNELS:
            start, (report,) = bench(channel, [context.args.calls], context)
            results[channel].append(report)
            timing.add((report["callsPerSample"], round(start["timerStepMs"], 3)))
            print(f"{run:>3}  {channel.label:<{LABEL_WIDTH}}  {figures(report)}", flush=True)
    if context.args.runs > 1:
        for channel, reports in results.items():
            median = {**reports[0], **{key: statistics.median(r[key] for r in reports)
                                       for key in ("callsPerSecond", "medianMs", "p99Ms")}}
            print(f"{'med':>3}  {channel.label:<{LABEL_WIDTH}}  {figures(median)}")
    # The channels of one run ran back to back on the same machine state: the median of the
    # run-by-run ratios is steadier than the ratio of the medians when the machine drifts.
    for shell_channel, reference_channel in RATIOS:
        ratios = [shell["callsPerSecond"] / reference["callsPerSecond"]
                  for shell, reference in zip(results[shell_channel], results[reference_channel])]
        how = ""
        if len(ratios) >= 4:
            lower, _, upper = statistics.quantiles(ratios, n=4)
            how = f" (median of the run-by-run ratios, their quartiles {lower:.3f} and {upper:.3f})"
        elif len(ratios) > 1:
            how = " (median of the run-by-run ratios)"
        print(f"{shell_channel.label} / {reference_channel.label}  calls/s "
              f"{statistics.median(ratios):.3f}{how}")
    for calls, step in sorted(timing):
        print(f"(latency: the mean of groups of {calls} consecutive calls; the page's clock, "
              f"performance.now(), moves in steps of {step:g} ms)")


def measure_memory(context):
    """The memory check; prints the PSS after the first phase and after the last."""
    print(f"\nmemory check, {SHELL_CUSTOM.label}: PSS of the process and its descendants",
          flush=True)
    print(f"{'after':>7}  {'PSS MiB':>7}  {FIGURES_HEADER}  PSS MiB by process", flush=True)
    readings = []

    def read_memory(report, run):
        memory = run.memory()
        readings.append(sum(memory.values()))
        parts = ", ".join(f"{program} {mib(kib):.1f}" for program, kib in sorted(memory.items()))
        print(f"{report['totalCalls']:>7}  {mib(readings[-1]):>7.1f}  {figures(report)}  {parts}",
              flush=True)

    bench(SHELL_CUSTOM, [FIRST_PHASE_CALLS, context.args.memory_calls], context, read_memory)
    print(f"PSS growth {mib(readings[-1] - readings[0]):+.1f} MiB")


def parse_args():
    parser = startup_bench.program_options(__doc__, "bridge_reference")
    parser.add_argument("--calls", type=int, default=10000,
                        help="calls of each speed run (default: %(default)s)")
    parser.add_argument("--runs", type=int, default=1,
                        help="speed runs of each channel, in turns (default: %(default)s)")
    parser.add_argument("--memory-calls", type=int, default=100000,
                        help="calls of the memory check, more than "
                             f"{FIRST_PHASE_CALLS} (default: %(default)s)")
    args = parser.parse_args()
    if args.calls < 1 or args.runs < 1:
        parser.error("--calls and --runs must be at least 1")
    if args.memory_calls <= FIRST_PHASE_CALLS:
        parser.error(f"--memory-calls must be more than {FIRST_PHASE_CALLS}")
    return args


def main():
    args = parse_args()
    harness.exit_on_sigterm()
    with contextlib.ExitStack() as stack:
        workdir = pathlib.Path(stack.enter_context(
            tempfile.TemporaryDirectory(prefix="vornake-bridge-")))
        desktop = stack.enter_context(harness.Desktop(workdir / "desktop"))
        stack.enter_context(harness.port_lock(urllib.parse.urlsplit(args.app_url).port))
        # The server reports every connection that a program's end resets: noise here.
        server_errors = stack.enter_context(open(workdir / "server-stderr", "wb"))
        context = BenchContext(args, desktop, workdir, server_errors)
        try:
            measure_speed(context)
            measure_memory(context)
        except AssertionError as failure:
            print(f"bridge_bench: {failure}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
