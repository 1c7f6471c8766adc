// The demo app's check pages: each check runs on a key press (so that the page acts with a
// user's gesture) and reports "check" with its name and what it saw; the "loaded" report names
// the key of each check. The keys are listed in the page's #keys list.
"use strict";

const CHECK_KEYS = "123456789abcdefghij";

// `checks` maps a name to a function returning (or resolving to) what it saw; `shown`, if
// given, is told of each result too.
function runChecksOnKeys(checks, shown = () => {}) {
  const checkOfKey = new Map(Object.keys(checks).map((name, i) => [CHECK_KEYS[i], name]));
  for (const [key, name] of checkOfKey) {
    const item = document.createElement("li");
    item.textContent = `${key}: ${name}`;
    document.getElementById("keys").append(item);
  }
  window.addEventListener("keydown", (event) => {
    const name = checkOfKey.get(event.key);
    if (name === undefined) return;
    Promise.resolve(checks[name]()).then((seen) => {
      shown(name, seen);
      report("check", { name, ...seen });
    });
  });
  window.addEventListener("load", () => {
    const keys = Object.fromEntries(Array.from(checkOfKey, ([key, name]) => [name, key]));
    report("loaded", { location: location.href, keys });
  });
}

// Adds a line for a result to the page's #output, for a person watching the page.
function showInOutput(name, seen) {
  document.getElementById("output").textContent += `${name}: ${JSON.stringify(seen)}\n`;
}
