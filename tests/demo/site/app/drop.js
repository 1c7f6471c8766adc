// The drop zone: it takes files as a web app's upload area would (cancelling dragover and drop),
// and the page listens for every drag and drop event on the document and the window, lists each
// one it sees and reports it as "drag-event". In the shell the list stays empty. The "seen" check
// returns where the page is, the events so far and where the zone is.
"use strict";

const zone = document.getElementById("zone");
const seenList = document.getElementById("seen");
const seen = [];

function heard(event, where) {
  const files = Array.from(event.dataTransfer?.files ?? [], (file) => file.name);
  const entry = { type: event.type, where, inZone: zone.contains(event.target), files };
  seen.push(entry);
  const item = document.createElement("li");
  item.textContent = `${entry.type} on the ${where}${entry.inZone ? " (zone)" : ""}` +
    (files.length ? `: ${files.join(", ")}` : "");
  seenList.append(item);
  document.getElementById("none-seen").hidden = true;
  report("drag-event", entry);
}

for (const type of ["dragenter", "dragover", "drop", "dragleave"]) {
  document.addEventListener(type, (event) => heard(event, "document"), true);
  window.addEventListener(type, (event) => heard(event, "window"), true);
  zone.addEventListener(type, (event) => {
    if (type !== "dragleave") event.preventDefault();
    zone.classList.toggle("over", type === "dragenter" || type === "dragover");
  });
}

runChecksOnKeys({
  seen: () => {
    const box = zone.getBoundingClientRect();
    return {
      location: location.href,
      events: seen,
      zone: { x: box.x, y: box.y, width: box.width, height: box.height },
    };
  },
});
