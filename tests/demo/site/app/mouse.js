// The mouse buttons page. It lists and reports ("mouse") the mousedown and mouseup events of the
// back and forward buttons (DOM buttons 3 and 4) that reach the window, with every field the
// shell sets and whether the page cancelled the event; with "Stay on this page" checked it
// cancels each mouseup, which keeps the shell from moving in the history. Each showing of the
// page, from the network or from the back-forward cache, reports "shown" with where its pointer
// area is. Its checks follow the next-page link and toggle the box.
"use strict";

const BACK_AND_FORWARD = new Set([3, 4]);
const SHOWN_EVENTS = 8;
const stay = document.getElementById("stay");
// Reports may reach the server out of order; each mouse event's report carries its place.
let eventsSeen = 0;
const page = Number(new URLSearchParams(location.search).get("page") ?? 1);

document.getElementById("where").textContent =
  `Page ${page} of this demo; ${history.length} entries in the window's history.`;
document.getElementById("next").href = `/app/mouse.html?page=${page + 1}`;

function fieldsOf(event) {
  const fields = { type: event.type, target: describeTarget(event.target) };
  for (const name of ["button", "buttons", "x", "y", "clientX", "clientY", "layerX", "layerY",
                      "pageX", "pageY", "screenX", "screenY", "detail", "ctrlKey", "metaKey",
                      "shiftKey", "altKey", "bubbles", "cancelable", "composed", "cancelBubble",
                      "isTrusted"]) {
    fields[name] = event[name];
  }
  fields.viewIsWindow = event.view === window;
  return fields;
}

// The last events, kept for the tab's session, so that the list follows the user from page to
// page of the demo as the buttons move through the history.
const LOG_KEY = "vornake_demo_mouse_events";

function loggedEvents() {
  return JSON.parse(sessionStorage.getItem(LOG_KEY) ?? "[]");
}

function showEvents() {
  const rows = loggedEvents().map((fields) => {
    const modifiers = ["ctrlKey", "metaKey", "shiftKey", "altKey"].filter((name) => fields[name]);
    const row = document.createElement("tr");
    for (const text of [new URL(fields.location).search || "(first)", fields.type, fields.button,
                        fields.buttons, `${fields.x}, ${fields.y}`,
                        `${fields.screenX}, ${fields.screenY}`, fields.detail,
                        modifiers.join(" "), fields.target, fields.defaultPrevented]) {
      const cell = document.createElement("td");
      cell.textContent = String(text);
      row.append(cell);
    }
    return row;
  });
  document.getElementById("events").replaceChildren(...rows);
}

function logEvent(fields) {
  const events = [fields, ...loggedEvents()].slice(0, SHOWN_EVENTS);
  sessionStorage.setItem(LOG_KEY, JSON.stringify(events));
  showEvents();
}

function onButton(event) {
  if (!BACK_AND_FORWARD.has(event.button)) return;
  const fields = fieldsOf(event);
  if (event.type === "mouseup" && stay.checked) event.preventDefault();
  fields.defaultPrevented = event.defaultPrevented;
  fields.location = location.href;
  fields.order = ++eventsSeen;
  logEvent(fields);
  report("mouse", fields);
}

window.addEventListener("mousedown", onButton);
window.addEventListener("mouseup", onButton);
window.addEventListener("pageshow", (event) => {
  showEvents();
  const { x, y, width, height } = document.getElementById("pad").getBoundingClientRect();
  report("shown", {
    location: location.href,
    persisted: event.persisted,
    pad: { x, y, width, height },
  });
});

runChecksOnKeys({
  "next-page": () => {
    document.getElementById("next").click();
  },
  "toggle-stay": () => {
    stay.checked = !stay.checked;
    return { stay: stay.checked, location: location.href };
  },
});
