// Command round trips from page script, one after another, timed (bench/bridge/). In the
// shell every call is the page bridge's invoke of a command that the shell refuses; without
// the bridge (the benchmark's reference program) it is, as the query's "reference" says,
// either the request the bridge would send, made with fetch, to a scheme handler that answers
// every request with the same refusal ("fetch", the default), or a message of the bridge's
// size posted to a script message handler that answers every message by running a reply in
// the page that hands the same refusal to the call the message names ("message").
//
// WebKit's performance.now() moves in steps of 1 ms, too coarse for one call of well under a
// millisecond: the page times groups of CALLS_PER_SAMPLE consecutive calls, and a group's time
// over its number of calls is one latency sample. A slow call shows in its group's sample,
// diluted by the others.
//
// The query's "phases" lists the total numbers of calls at which a phase ends (default
// 10000): after each phase the page reports "bench-phase" with that phase's calls per second
// and the median and 99th percentile of its latency samples, and carries on, so that a driver
// can look at the processes between phases. "bench-start" says which way the calls go; a call
// that does not end in the refusal stops the run with "bench-failed".
"use strict";

const BRIDGE = "__VORNAKE_BRIDGE__";
const COMMAND = "foo";
const REFUSAL = `Command ${COMMAND} not allowed by ACL`;
const DEFAULT_PHASE_ENDS = [10000];
const CALLS_PER_SAMPLE = 20;
// Any value: the reference answers every request without looking at the key. As long as a
// real one, so that the requests are the same size.
const FAKE_KEY = "bench-key-not-a-real";
// The bridge's message handler, and the page function whose call the reference runs to answer
// a message (bench/bridge/CMakeLists.txt names it to the reference).
const MESSAGE_HANDLER = "ipc";
const MESSAGE_REPLY_FUNCTION = "benchMessageReply";
const output = document.getElementById("output");

// Requests that the page's content-security policy blocked: the bridge's custom channel when
// it falls back to its message channel.
let blockedRequests = 0;
document.addEventListener("securitypolicyviolation", () => { blockedRequests += 1; });

function phaseEnds() {
  const text = new URLSearchParams(location.search).get("phases");
  if (text === null) return DEFAULT_PHASE_ENDS;
  const ends = text.split(",").map(Number);
  if (!ends.every((end, i) => Number.isSafeInteger(end) && end > (i === 0 ? 0 : ends[i - 1]))) {
    throw new Error(`phases=${text} is not a list of increasing positive whole numbers`);
  }
  return ends;
}

// The rejection message of a refused invoke, or a description of what happened instead.
function invokeThroughBridge(bridge) {
  return bridge.invoke(COMMAND).then(
    (value) => `resolved with ${JSON.stringify(value)}`,
    (error) => (error instanceof Error ? error.message : error));
}

// The request the bridge sends for invoke(COMMAND), and the reading of its reply.
let nextCallbackId = 1;
async function fetchLikeTheBridge() {
  const callback = nextCallbackId++;
  const response = await fetch(`ipc://localhost/${encodeURIComponent(COMMAND)}`, {
    method: "POST",
    body: "{}",
    headers: {
      "Content-Type": "application/json",
      "Vornake-Callback": String(callback),
      "Vornake-Error": String(callback + 1),
      "Vornake-Invoke-Key": FAKE_KEY,
    },
  });
  const value = await response.json();
  const status = response.headers.get("Vornake-Response");
  return status === "error" ? value : `Vornake-Response ${status} with ${JSON.stringify(value)}`;
}

// A message as the bridge's message channel writes it for invoke(COMMAND), with ids of their
// own for each call, as long as the bridge's random 32-bit ones, and the posting of it. The
// reference answers it by running benchMessageReply(callback id, refusal) in the page: like
// any answer to one of several calls, it names the call, so each answer is a script of its own.
let nextMessageId = 3000000000;
let answerMessage = null;
window[MESSAGE_REPLY_FUNCTION] = (id, value) => answerMessage(id, value);
function postLikeTheBridge() {
  const id = nextMessageId;
  nextMessageId += 2;
  const message = JSON.stringify({
    cmd: COMMAND, callback: id, error: id + 1, payload: {},
    options: { customProtocolIpcBlocked: true }, __VORNAKE_INVOKE_KEY__: FAKE_KEY,
  });
  return new Promise((resolve) => {
    answerMessage = (replyId, value) =>
      resolve(replyId === id ? value : `the answer to call ${id} named call ${replyId}`);
    window.webkit.messageHandlers[MESSAGE_HANDLER].postMessage(message);
  });
}

// How the page makes its calls: through the bridge when there is one, else as the query says.
function callOf(bridge) {
  if (bridge) return () => invokeThroughBridge(bridge);
  const reference = new URLSearchParams(location.search).get("reference") ?? "fetch";
  if (reference === "fetch") return fetchLikeTheBridge;
  if (reference === "message") return postLikeTheBridge;
  throw new Error(`reference=${reference} is neither "fetch" nor "message"`);
}

// The smallest step of performance.now().
function timerStep() {
  let step = Infinity;
  let last = performance.now();
  for (let changes = 0; changes < 10;) {
    const now = performance.now();
    if (now !== last) {
      step = Math.min(step, now - last);
      last = now;
      changes += 1;
    }
  }
  return step;
}

// Nearest-rank percentile of sorted values.
function percentile(sorted, fraction) {
  return sorted[Math.max(0, Math.ceil(fraction * sorted.length) - 1)];
}

// Makes `count` calls one after another; returns the latency sample of the group, in ms.
async function timedGroup(call, first, count) {
  const sent = performance.now();
  for (let number = first; number < first + count; number += 1) {
    const outcome = await call();
    if (outcome !== REFUSAL) throw new Error(`call ${number + 1}: ${outcome}`);
  }
  return (performance.now() - sent) / count;
}

// Makes the calls `first` to `end` (excluded); returns the phase's figures.
async function runPhase(call, first, end) {
  const samples = [];
  const began = performance.now();
  for (let done = first; done < end; done += CALLS_PER_SAMPLE) {
    samples.push(await timedGroup(call, done, Math.min(CALLS_PER_SAMPLE, end - done)));
  }
  const seconds = (performance.now() - began) / 1000;
  const sorted = Float64Array.from(samples).sort();
  return {
    calls: end - first,
    callsPerSecond: (end - first) / seconds,
    callsPerSample: CALLS_PER_SAMPLE,
    medianMs: percentile(sorted, 0.5),
    p99Ms: percentile(sorted, 0.99),
  };
}

async function runPhases(call, ends) {
  for (const [index, end] of ends.entries()) {
    const figures = await runPhase(call, index === 0 ? 0 : ends[index - 1], end);
    const phase = { phase: index + 1, totalCalls: end, blockedRequests, ...figures };
    output.textContent += `${JSON.stringify(phase)}\n`;
    report("bench-phase", phase);
  }
}

window.addEventListener("load", () => {
  const bridge = window[BRIDGE];
  Promise.resolve()
    .then(() => {
      const call = callOf(bridge);
      const ends = phaseEnds();
      report("bench-start", { location: location.href, bridge: bridge !== undefined,
                              phaseEnds: ends, timerStepMs: timerStep() });
      return runPhases(call, ends);
    })
    .then(() => report("bench-done", { blockedRequests }),
          (error) => report("bench-failed", { message: String(error), blockedRequests }));
});
