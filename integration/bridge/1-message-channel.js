// The message channel: `window.ipc.postMessage(text)` hands a string to the shell's script
// message handler. The transport (3-transport.js) falls back to it when the custom scheme
// cannot be reached.
{
  // Looked up once, before any page script runs.
  const handler = window.webkit.messageHandlers["@VORNAKE_BRIDGE_MESSAGE_HANDLER@"];

  const messageChannel = Object.freeze({
    postMessage(text) {
      handler.postMessage(text);
    },
  });

  // Defined rather than assigned: neither writable, enumerable nor configurable.
  Object.defineProperty(window, "ipc", { value: messageChannel });
}
