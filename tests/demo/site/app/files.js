// The file inputs: one file, several files, a folder. After each change or cancel the page shows
// what the input holds and reports "chosen" with it. The check "inputs" reports every input:
// where it is in the page (so a test knows where to click), what it asks for, what it holds.
"use strict";

const inputs = Array.from(document.querySelectorAll("input[type=file]"));

// The files an input holds; a folder's files carry their path inside the folder.
function held(input) {
  return Array.from(input.files, (file) => ({ name: file.name, relativePath: file.webkitRelativePath }));
}

function show(input) {
  const names = Array.from(input.files, (file) => file.webkitRelativePath || file.name);
  document.querySelector(`output[for="${input.id}"]`).textContent =
    names.length === 0 ? "Nothing chosen" : names.join(", ");
}

for (const input of inputs) {
  for (const event of ["change", "cancel"]) {
    input.addEventListener(event, () => {
      show(input);
      report("chosen", { input: input.id, after: event, files: held(input) });
    });
  }
}

function describe(input) {
  const box = input.getBoundingClientRect();
  return {
    box: { x: box.x, y: box.y, width: box.width, height: box.height },
    multiple: input.multiple,
    // Whether the engine takes the folder attribute: undefined where it does not know it.
    webkitdirectory: input.webkitdirectory,
    files: held(input),
  };
}

runChecksOnKeys({
  inputs: () => ({ inputs: Object.fromEntries(inputs.map((input) => [input.id, describe(input)])) }),
});
