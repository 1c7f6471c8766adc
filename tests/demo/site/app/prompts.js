// The demo app's dialogs and downloads: the buttons and links a person can try, and checks
// (keys, see checks.js) that report what the page got back.
"use strict";

const dialogs = {
  alert: () => ({ value: alert("An alert from the page") ?? "undefined" }),
  confirm: () => ({ value: confirm("Leave the voice room?") }),
  prompt: () => ({ value: prompt("Your display name", "Ada") }),
};

for (const [name, open] of Object.entries(dialogs)) {
  document.getElementById(name).addEventListener("click", () => showInOutput(name, open()));
}

function click(id) {
  document.getElementById(id).click();
  return { location: location.href };
}

runChecksOnKeys({
  ...dialogs,
  "download-link": () => click("download"),
  "archive": () => click("archive"),
  // A page that asks to be kept when the user leaves it.
  "leave-guarded-page": () => {
    window.addEventListener("beforeunload", (event) => {
      event.preventDefault();
      event.returnValue = "Stay?";
    });
    location.href = "/app/other.html?via=beforeunload";
    return { leaving: true };
  },
  "alive": () => ({ location: location.href }),
}, showInOutput);
