// The keyboard and menu page. It lists and reports ("keydown") every key the page receives,
// reports the inputs' changes ("input", with the kind of edit) and the page's size, on load
// ("size") and after every resize ("resize"): the menu bar shown while Alt is held takes its
// height from the page. Its one check reports the inputs' values and which has the focus.
"use strict";

const SHOWN_KEYS = 12;
const MODIFIERS = ["ctrlKey", "shiftKey", "altKey", "metaKey"];
const source = document.getElementById("source");
const target = document.getElementById("target");
const checks = {
  values: () => ({
    source: source.value,
    target: target.value,
    focused: describeTarget(document.activeElement),
  }),
};
const checkKeys = CHECK_KEYS.slice(0, Object.keys(checks).length);

function showSize() {
  document.getElementById("size").textContent = `The page is ${innerWidth} × ${innerHeight}.`;
}

function listKey(fields) {
  const row = document.createElement("tr");
  const modifiers = MODIFIERS.filter((name) => fields[name]).map((name) => name.slice(0, -3));
  for (const text of [fields.key, fields.code, modifiers.join(" "), fields.target]) {
    const cell = document.createElement("td");
    cell.textContent = text;
    row.append(cell);
  }
  const list = document.getElementById("keys-seen");
  list.prepend(row);
  while (list.rows.length > SHOWN_KEYS) list.lastElementChild.remove();
}

// Capturing, so that it sees the key before the check keys' listener and can keep a check key
// out of the inputs.
window.addEventListener("keydown", (event) => {
  const fields = { key: event.key, code: event.code, target: describeTarget(event.target) };
  for (const name of MODIFIERS) fields[name] = event[name];
  listKey(fields);
  report("keydown", fields);
  if (checkKeys.includes(event.key) && !MODIFIERS.some((name) => event[name])) {
    event.preventDefault();
  }
}, { capture: true });

for (const input of [source, target]) {
  input.addEventListener("input", (event) => {
    report("input", { id: input.id, value: input.value, inputType: event.inputType });
  });
}

window.addEventListener("resize", () => {
  showSize();
  afterNextPaint(() => report("resize", { innerWidth, innerHeight }));
});
window.addEventListener("load", () => {
  showSize();
  source.focus();
  report("size", { innerWidth, innerHeight });
});

runChecksOnKeys(checks);
