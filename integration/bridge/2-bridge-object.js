// The marker that tells page code it runs inside the shell, and the bridge object that the
// scripts after this one give their members to.
{
  // Defined rather than assigned: neither writable, enumerable nor configurable. The same goes
  // for the bridge object and for each of its members, `plugins` as much as the later ones.
  Object.defineProperty(window, "@VORNAKE_BRIDGE_MARKER@", { value: true });

  const bridgeName = "@VORNAKE_BRIDGE_OBJECT@";
  if (!(bridgeName in window)) {
    const bridge = Object.defineProperty({}, "plugins", { value: {} });
    Object.defineProperty(window, bridgeName, { value: bridge });
  }
}
