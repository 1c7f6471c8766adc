// The path separators of the platform the shell runs on, for the page's path helpers.
{
  const plugins = window["@VORNAKE_BRIDGE_OBJECT@"].plugins;
  // Defined rather than assigned: neither writable, enumerable nor configurable.
  Object.defineProperty(plugins, "path", { value: Object.freeze({ sep: "/", delimiter: ":" }) });
}
