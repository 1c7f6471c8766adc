// The demo app's chat page: it reports (report.js) its load, session, title, keys, focus and
// what is typed into its message box.
"use strict";

const SESSION_COOKIE = "vornake_demo_session";
const DEVICE_KEY = "vornake_demo_device";

function cookieValue(name) {
  const prefix = name + "=";
  const found = document.cookie.split("; ").find((part) => part.startsWith(prefix));
  return found === undefined ? null : found.slice(prefix.length);
}

function randomToken() {
  const bytes = crypto.getRandomValues(new Uint8Array(12));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

// A persistent session cookie and a local-storage entry, each created only when absent, so a
// second run shows whether the first run's values survived.
function startSession() {
  let cookie = cookieValue(SESSION_COOKIE);
  let storage = localStorage.getItem(DEVICE_KEY);
  const kept = { cookie: cookie !== null, storage: storage !== null };
  if (cookie === null) {
    cookie = randomToken();
    document.cookie = `${SESSION_COOKIE}=${cookie}; Max-Age=31536000; Path=/; SameSite=Lax`;
  }
  if (storage === null) {
    storage = randomToken();
    localStorage.setItem(DEVICE_KEY, storage);
  }
  return { cookie, storage, kept, cookies: document.cookie };
}

// Where an element is in the view, in CSS pixels, so that a test can click or photograph it.
function placeOf(element) {
  const { x, y, width, height } = element.getBoundingClientRect();
  return { x, y, width, height };
}

const cookiesAtLoad = document.cookie;
const storageAtLoad = localStorage.getItem(DEVICE_KEY);

// When the page's response began, when the page asked for its style sheet and when its load
// event came, in ms from the navigation's start: the start-up benchmark's figures inside the
// page.
function navigationTiming() {
  const [navigation] = performance.getEntriesByType("navigation");
  const [styleSheet] = performance.getEntriesByName(new URL("/app/app.css", location).href);
  return {
    responseStart: navigation.responseStart,
    styleSheetRequested: styleSheet.startTime,
    loadEventStart: navigation.loadEventStart,
  };
}

window.addEventListener("load", () => {
  report("loaded", {
    cookies: cookiesAtLoad,
    storage: storageAtLoad,
    title: document.title,
    location: location.href,
    innerWidth,
    innerHeight,
    devicePixelRatio,
    messageBox: placeOf(document.getElementById("message")),
    navigation: navigationTiming(),
  });
  report("session", startSession());
  afterNextPaint(() => {
    report("painted", { innerWidth, innerHeight });
    // Like the real app, show the unread count in the document title.
    document.title = "Vornake — #general (3)";
    report("title-changed", { title: document.title });
  });
});

window.addEventListener("resize", () => report("resize", { innerWidth, innerHeight }));
window.addEventListener("keydown", (e) =>
  report("key", { key: e.key, title: document.title, target: describeTarget(e.target) }));
// Where the keyboard focus goes in the page, and what the message box holds as it is typed
// into: what a person sees of the keyboard.
document.addEventListener("focusin", (e) =>
  report("focus", { target: describeTarget(e.target), text: e.target.textContent }));
document.getElementById("message").addEventListener("input", (e) =>
  report("typed", { value: e.target.value }));
