// Pages of the demo app tell the test server what they see: every report is a JSON object with
// an "event" name, posted to /report.
"use strict";

function report(event, details) {
  const body = JSON.stringify({ event, ...details });
  fetch("/report", { method: "POST", body, keepalive: true });
}
