// What the page may ask about where it runs: the shell has one window, "main", whose one web
// view is also "main".
{
  const metadata = Object.freeze({
    currentWindow: Object.freeze({ label: "main", windowLabel: "main" }),
    currentWebview: Object.freeze({ label: "main", windowLabel: "main" }),
  });

  // Defined rather than assigned: neither writable, enumerable nor configurable.
  Object.defineProperty(window["@VORNAKE_BRIDGE_OBJECT@"], "metadata", { value: metadata });
}
