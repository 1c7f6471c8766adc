// The soak's steps (bench/soak/): each runs on a key press, so that the page acts with a user's
// gesture, and reports "check" with what it saw.
"use strict";

const BRIDGE = "__VORNAKE_BRIDGE__";
// The same demo server under another host name: the shell hands it to the system browser.
const OTHER_PAGE = `http://localhost:${location.port}/app/other.html`;
const INVOKES_PER_STEP = 50;
const fileInput = document.getElementById("file");

// Invokes a command the shell refuses, one call after another; counts the refusals.
async function invokeRefusedCommands() {
  let refused = 0;
  for (let call = 0; call < INVOKES_PER_STEP; call += 1) {
    try {
      await window[BRIDGE].invoke("foo");
    } catch (error) {
      if (String(error instanceof Error ? error.message : error).endsWith("not allowed by ACL")) {
        refused += 1;
      }
    }
  }
  return { calls: INVOKES_PER_STEP, refused };
}

// Opens the file chooser; resolves with how it ended.
function chooseFile() {
  return new Promise((resolve) => {
    for (const event of ["cancel", "change"]) {
      fileInput.addEventListener(event, () => resolve({ after: event }), { once: true });
    }
    fileInput.click();
  });
}

runChecksOnKeys({
  // The page goes at once, so this check never reports: the next page's "loaded" report ends it.
  "navigate": () => {
    const visit = Number(new URLSearchParams(location.search).get("visit") ?? 0) + 1;
    location.assign(`/app/soak.html?visit=${visit}`);
    return new Promise(() => {});
  },
  "handoff": () => ({ opened: window.open(`${OTHER_PAGE}?via=soak`) !== null }),
  "invoke": invokeRefusedCommands,
  "file-chooser": chooseFile,
  "ready": () => ({}),
}, showInOutput);
