// What a page sees of the shell's page bridge. Each check runs on a key press and reports
// "check" with what it saw; the "loaded" report lists the keys. The global names are the
// bridge's contract with the page.
"use strict";

const MARKER = "__VORNAKE_BRIDGE_MARKER__";
const BRIDGE = "__VORNAKE_BRIDGE__";
const EVENT_INTERNALS = "__VORNAKE_EVENT_INTERNALS__";
const LISTENERS_FUNCTION = "__internal_unstable_listeners_function_id__";
const PATTERN = "__VORNAKE_PATTERN__";
const CHANNEL_FETCH = "plugin:__vornake_channel|fetch";
const CHANNEL_ID_HEADER = "Vornake-Channel-Id";
const KEY_HEADER = "Vornake-Invoke-Key";
const CALLBACK_HEADER = "Vornake-Callback";
const ERROR_HEADER = "Vornake-Error";
const KEY_FIELD = "__VORNAKE_INVOKE_KEY__";
// A bridge key the page makes up: the shell's is never the page's to know.
const WRONG_KEY = "not-the-key-of-this-run";
const bridge = window[BRIDGE];
const output = document.getElementById("output");

// Every property the bridge defines, by the object that holds it: none may be written,
// enumerated, reconfigured or deleted by page script. Holders are taken now, before any check
// tries to replace them.
const BRIDGE_PROPERTIES = [
  { holder: "window", target: window,
    names: [MARKER, BRIDGE, "ipc", EVENT_INTERNALS, LISTENERS_FUNCTION] },
  { holder: "bridge", target: bridge,
    names: ["plugins", "postMessage", "metadata", PATTERN, "ipc", "transformCallback",
            "unregisterCallback", "runCallback", "callbacks", "convertFileSrc", "invoke"] },
  { holder: "bridge.plugins", target: bridge.plugins, names: ["path"] },
];

// Console warnings, counted: the bridge warns once when its custom channel is blocked.
const warnings = [];
const warn = console.warn.bind(console);
console.warn = (...args) => {
  warnings.push(args.map(String).join(" "));
  warn(...args);
};

// A rejection's reason as the page shows it: the refusal message of a command.
function reasonText(reason) {
  return reason instanceof Error ? reason.message : reason;
}

// The rejection message of a command, or what it resolved to.
function outcome(promise) {
  return promise.then(
    (value) => ({ resolved: value }),
    (error) => ({ rejected: reasonText(error) }),
  );
}

// Text a page may send that the shell must take in its stride: unpaired surrogates (a chat
// message cut inside an emoji), NULs, a command name of a megabyte, header values above
// U+007F and ill-formed UTF-8 percent-encoded in the URL.
const CUT_EMOJI = "see you \u{1F642}".slice(0, -1);
const LONG_NAME = "n".repeat(1 << 20);

// A command message as the transport writes it for the message channel, with the made-up key.
function messageText(cmd, payload = {}) {
  return JSON.stringify(
    { cmd, callback: 1, error: 2, payload, options: {}, [KEY_FIELD]: WRONG_KEY });
}

// Posted to the message channel as they are. None carries the shell's key, so the shell answers
// none of them and writes a line about each on standard error.
const HOSTILE_MESSAGES = {
  "cut emoji": CUT_EMOJI,
  "lone second half of an emoji": "\uDE42 smile",
  "NUL": "\0",
  "megabyte": LONG_NAME,
  "JSON, name with a cut emoji": messageText(CUT_EMOJI),
  "JSON, payload with a cut emoji": messageText("foo", { text: CUT_EMOJI }),
  "JSON, name with a NUL": messageText("a\0b"),
  "JSON, megabyte name": messageText(LONG_NAME),
  "JSON, unescaped cut emoji in the name": messageText("foo").replace('"foo"', `"${CUT_EMOJI}"`),
  "JSON, then a NUL and more": `${messageText("foo")}\0 and more`,
  "JSON, then half an emoji and more": `${messageText("foo")}\uD83D and more`,
};

// Commands through the bridge, over whichever channel it uses; the shell answers each.
const HOSTILE_CALLS = {
  "name with a cut emoji": [CUT_EMOJI],
  "name with a NUL": ["a\0b"],
  "megabyte name": [LONG_NAME],
  "payload with a cut emoji and a NUL": ["foo", { text: CUT_EMOJI, nul: "\0" }],
  "channel id above U+007F": [CHANNEL_FETCH, {}, { headers: { [CHANNEL_ID_HEADER]: "\u00ff" } }],
};

// Requests straight to the custom channel, without the shell's key; the shell answers each with
// a status and a text, before it reads the command name.
const HOSTILE_REQUESTS = {
  "path with an encoded lone surrogate": { path: "%ED%A0%BD" },
  "path with a byte that is never UTF-8, and a NUL": { path: "%FF%00" },
  "body with a cut emoji and a NUL": { path: "foo", body: `${CUT_EMOJI}\0` },
  "header values above U+007F": {
    path: "foo",
    headers: { [KEY_HEADER]: "\u00ff", [CALLBACK_HEADER]: "\u00ff", [ERROR_HEADER]: "2" },
  },
};

// Long text as its length and ends, so that a report of it stays short.
function shortened(text) {
  if (typeof text !== "string" || text.length <= 200) return text;
  return { length: text.length, start: text.slice(0, 20), end: text.slice(-20) };
}

// What a hostile call came to: the shell's answer, or the page's own error, by its name.
function hostileOutcome(promise) {
  return promise.then(
    (value) => ({ resolved: shortened(value) }),
    (error) => ({ rejected: error instanceof Error ? error.name : shortened(error) }),
  );
}

async function sendHostileRequest({ path, headers = {}, body = "{}" }) {
  try {
    const response = await fetch(`ipc://localhost/${path}`, {
      method: "POST", headers: { "Content-Type": "application/json", ...headers }, body,
    });
    return { status: response.status, text: shortened(await response.text()) };
  } catch (error) {
    return { failed: error.name };
  }
}

// Sends all of the above, then an ordinary command, whose refusal shows that the shell still
// answers.
async function sendHostileText() {
  for (const text of Object.values(HOSTILE_MESSAGES)) window.ipc.postMessage(text);
  const calls = {};
  for (const [name, args] of Object.entries(HOSTILE_CALLS)) {
    calls[name] = await hostileOutcome(bridge.invoke(...args));
  }
  const requests = {};
  for (const [name, request] of Object.entries(HOSTILE_REQUESTS)) {
    requests[name] = await sendHostileRequest(request);
  }
  return {
    posted: Object.keys(HOSTILE_MESSAGES),
    calls,
    requests,
    afterwards: await outcome(bridge.invoke("foo")),
  };
}

// Tries to change a property the page must not change; reports whether it stayed.
function stays(target, name) {
  const before = target[name];
  try { target[name] = "changed"; } catch { /* a TypeError in strict mode */ }
  try { delete target[name]; } catch { /* likewise */ }
  return target[name] === before;
}

// A property's attributes, and whether it stayed when the page tried to replace and delete it;
// null for a property that is not there.
function lockedDown(target, name) {
  const descriptor = Object.getOwnPropertyDescriptor(target, name);
  if (descriptor === undefined) return null;
  const { writable, enumerable, configurable } = descriptor;
  return { writable, enumerable, configurable, stayed: stays(target, name) };
}

// "holder.name" for each name of a holder in the table that `pick(target, names)` returns.
function bridgeMembers(pick) {
  return BRIDGE_PROPERTIES.flatMap(({ holder, target, names }) =>
    pick(target, names).map((name) => `${holder}.${String(name)}`));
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

// The drag regions leave the refusals of their commands unhandled: the page hears of each as
// an unhandled rejection, and shows and reports it.
window.addEventListener("unhandledrejection", (event) => {
  const reason = reasonText(event.reason);
  showInOutput("unhandled rejection", reason);
  report("unhandled-rejection", { reason });
});

const CHECKS = {
  "globals": () => {
    const frame = document.getElementById("frame").contentWindow;
    return {
      marker: window[MARKER],
      windowLabel: bridge.metadata.currentWindow.label,
      webviewLabel: bridge.metadata.currentWebview.label,
      frameHasMarker: MARKER in frame,
      frameHasBridge: BRIDGE in frame,
      enumerable: bridgeMembers(
        (target, names) => Object.keys(target).filter((name) => names.includes(name))),
      // The main window's own names that a window without the bridge lacks.
      addedNames: Object.getOwnPropertyNames(window).filter((name) => !(name in frame)),
    };
  },
  "immutable": () => {
    const members = {};
    for (const { holder, target, names } of BRIDGE_PROPERTIES) {
      for (const name of names) members[`${holder}.${name}`] = lockedDown(target, name);
    }
    // Members of the bridge object and its plugins that the table does not list (window holds
    // much else).
    const unlisted = bridgeMembers((target, names) => target === window ? []
      : Reflect.ownKeys(target).filter((name) => !names.includes(name)));
    return { members, unlisted };
  },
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
        [CALLBACK_HEADER]: "1",
        [ERROR_HEADER]: "2",
        [KEY_HEADER]: WRONG_KEY,
      },
      body: "{}",
    }).then(() => "answered", () => "failed");
    const waited = new Promise((resolve) => setTimeout(() => resolve("pending"), 2000));
    return { wrongKey: await Promise.race([sent, waited]) };
  },
  "hostile-text": sendHostileText,
  "presses": () => ({ presses }),
  "warnings": () => ({ warnings }),
  "reload": () => {
    location.reload();
  },
  "blocked-channel": () => {
    location.href = "/app/bridge-csp.html";
  },
};

function show(name, seen) {
  output.textContent = `${name}: ${JSON.stringify(seen, null, 2)}\n`;
}

runChecksOnKeys(CHECKS, show);

// The probe page lets a person send the hostile text with a button too.
document.getElementById("hostile-text")?.addEventListener("click", async () => {
  show("hostile-text", await sendHostileText());
});
