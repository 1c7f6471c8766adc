// What a page sees of the shell's page bridge. Each check runs on a key press and reports
// "check" with what it saw; the "loaded" report lists the keys. The global names are the
// bridge's contract with the page.
"use strict";

const MARKER = "__VORNAKE_BRIDGE_MARKER__";
const BRIDGE = "__VORNAKE_BRIDGE__";
const CHANNEL_FETCH = "plugin:__vornake_channel|fetch";
const CHANNEL_ID_HEADER = "Vornake-Channel-Id";
const bridge = window[BRIDGE];
const output = document.getElementById("output");

// Console warnings, counted: the bridge warns once when its custom channel is blocked.
const warnings = [];
const warn = console.warn.bind(console);
console.warn = (...args) => {
  warnings.push(args.map(String).join(" "));
  warn(...args);
};

// The rejection message of a command, or what it resolved to.
function outcome(promise) {
  return promise.then(
    (value) => ({ resolved: value }),
    (error) => ({ rejected: error instanceof Error ? error.message : error }),
  );
}

// Tries to change a property the page must not change; reports whether it stayed.
function stays(target, name) {
  const before = target[name];
  try { target[name] = "changed"; } catch { /* a TypeError in strict mode */ }
  try { delete target[name]; } catch { /* likewise */ }
  return target[name] === before;
}

// The presses the scenarios make on the title bar: whether the page's own listeners saw them
// and whether their default was prevented.
const presses = [];
window.addEventListener("mousedown", (event) => {
  const press = { target: event.target.id, defaultPrevented: null, reachedTarget: false };
  presses.push(press);
  setTimeout(() => { press.defaultPrevented = event.defaultPrevented; }, 0);
}, true);
for (const id of ["title-text", "title-button"]) {
  document.getElementById(id).addEventListener("mousedown", () => {
    presses[presses.length - 1].reachedTarget = true;
  });
}

const CHECKS = {
  "globals": () => {
    const frame = document.getElementById("frame").contentWindow;
    return {
      marker: window[MARKER],
      windowLabel: bridge.metadata.currentWindow.label,
      webviewLabel: bridge.metadata.currentWebview.label,
      frameHasMarker: MARKER in frame,
      frameHasBridge: BRIDGE in frame,
      enumerable: Object.keys(window).filter((name) => name === MARKER || name === BRIDGE),
    };
  },
  "immutable": () => ({
    stayed: {
      marker: stays(window, MARKER),
      bridge: stays(window, BRIDGE),
      ipc: stays(window, "ipc"),
      invoke: stays(bridge, "invoke"),
      metadata: stays(bridge, "metadata"),
      postMessage: stays(bridge, "postMessage"),
    },
  }),
  "refusals": async () => {
    const names = ["plugin:window|start_dragging", "plugin:window", "foo", "plugin:nope|x"];
    const seen = {};
    for (const name of names) seen[name] = await outcome(bridge.invoke(name));
    return { seen };
  },
  "print": async () => ({ print: await outcome(window.print()) }),
  "convert": () => ({ converted: bridge.convertFileSrc("/a b/c") }),
  "channel-fetch": async () => ({
    withoutId: await outcome(bridge.invoke(CHANNEL_FETCH)),
    withId: await outcome(bridge.invoke(CHANNEL_FETCH, {}, { headers: { [CHANNEL_ID_HEADER]: "7" } })),
  }),
  // A command with a key that is not the shell's: the request must never be answered.
  "wrong-key": async () => {
    const sent = fetch("ipc://localhost/foo", {
      method: "POST",
      headers: {
        "Content-Type": "application/json",
        "Vornake-Callback": "1",
        "Vornake-Error": "2",
        "Vornake-Invoke-Key": "not-the-key-of-this-run",
      },
      body: "{}",
    }).then(() => "answered", () => "failed");
    const waited = new Promise((resolve) => setTimeout(() => resolve("pending"), 2000));
    return { wrongKey: await Promise.race([sent, waited]) };
  },
  "presses": () => ({ presses }),
  "warnings": () => ({ warnings }),
  "reload": () => {
    location.reload();
  },
  "blocked-channel": () => {
    location.href = "/app/bridge-csp.html";
  },
};

runChecksOnKeys(CHECKS, (name, seen) => {
  output.textContent = `${name}: ${JSON.stringify(seen, null, 2)}`;
});
