// Pages of the demo app tell the test server what they see: every report is a JSON object with
// an "event" name, posted to /report.
"use strict";

function report(event, details) {
  const body = JSON.stringify({ event, ...details });
  fetch("/report", { method: "POST", body, keepalive: true });
}

// An element as reports name it: "input#source", or "body" for one without an id.
function describeTarget(target) {
  if (!(target instanceof Element)) return String(target);
  return target.id ? `${target.localName}#${target.id}` : target.localName;
}

// Runs `callback` once the page has painted its current state, so that a screenshot taken
// after a report shows what the report tells.
function afterNextPaint(callback) {
  requestAnimationFrame(() => requestAnimationFrame(callback));
}
