// Drag regions: pressing the primary button on an element marked with the drag attribute
// moves the window, and double-clicking one toggles maximization, as on a title bar.
//   attribute "deep"          the element and everything in it
//   attribute "" or "true"    the element itself, not what is in it
//   attribute "false"         not the element, nor what is in it
// Clickable elements (links, form controls, editable or focusable elements, widgets by role)
// without the attribute keep their clicks, even inside a "deep" region.
// The commands' promises are not handled here: a refused command reaches the page as an
// unhandled rejection (an "unhandledrejection" event on window).
{
  const bridge = window["@VORNAKE_BRIDGE_OBJECT@"];
  const dragAttribute = "@VORNAKE_BRIDGE_DRAG_ATTRIBUTE@";
  const primaryButton = 0;

  const clickableElements = new Set(["a", "button", "input", "select", "textarea", "label",
                                     "summary"]);
  const clickableRoles = new Set(["button", "link", "menuitem", "tab", "checkbox", "radio",
                                  "switch", "option"]);

  function isClickable(element) {
    if (clickableElements.has(element.localName)) return true;
    const editable = element.getAttribute("contenteditable");
    if (editable !== null && editable !== "false") return true;
    const tabIndex = element.getAttribute("tabindex");
    if (tabIndex !== null && tabIndex !== "-1") return true;
    return clickableRoles.has(element.getAttribute("role"));
  }

  // Decided by the innermost element, from the one pressed outwards, that has the attribute
  // or is clickable. The pressed element is the path's first node, which is also the one
  // pressed inside an open shadow tree.
  function isDragRegion(event) {
    const path = event.composedPath();
    for (const node of path) {
      if (!(node instanceof HTMLElement)) continue;
      const value = node.getAttribute(dragAttribute);
      if (value === null) {
        if (isClickable(node)) return false;
        continue;
      }
      if (value === "false") return false;
      if (value === "deep") return true;
      // "", "true", or any other value, as for a boolean attribute.
      return node === path[0];
    }
    return false;
  }

  // Where the second press of a double click was, if it was on a drag region.
  let doubleClickPosition = null;

  document.addEventListener("mousedown", (event) => {
    if (event.button !== primaryButton || !isDragRegion(event)) return;
    if (event.detail === 2) {
      doubleClickPosition = { x: event.clientX, y: event.clientY };
    } else if (event.detail === 1) {
      event.preventDefault();
      event.stopImmediatePropagation();
      bridge.invoke("plugin:window|start_dragging");
    }
  }, true);

  document.addEventListener("mouseup", (event) => {
    if (event.button !== primaryButton) return;
    const pressedAt = doubleClickPosition;
    doubleClickPosition = null;
    if (event.detail === 2 && pressedAt !== null && pressedAt.x === event.clientX &&
        pressedAt.y === event.clientY && isDragRegion(event)) {
      bridge.invoke("plugin:window|internal_toggle_maximize");
    }
  }, true);
}
