// The marker that tells page code it runs inside the shell, and the bridge object that the
// scripts after this one give their members to.
(function () {
  "use strict";

  // Defined rather than assigned: neither writable, enumerable nor configurable.
  Object.defineProperty(window, "@VORNAKE_BRIDGE_MARKER@", { value: true });

  const bridgeName = "@VORNAKE_BRIDGE_OBJECT@";
  if (!(bridgeName in window)) {
    Object.defineProperty(window, bridgeName, { value: { plugins: {} } });
  }
})();
