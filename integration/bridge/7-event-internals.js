// What the page's event helpers need besides invoke: the registry of the listeners registered
// over the bridge, and unregisterListener, which forgets one of them and its callback.
{
  const bridge = window["@VORNAKE_BRIDGE_OBJECT@"];

  // Event name → (listener id → callback id of the listener's handler), filled in by whoever
  // registers a listener. Null prototypes let any event name or id be a key.
  const listeners = Object.create(null);

  function unregisterListener(event, eventId) {
    const listenersOfEvent = listeners[event];
    if (listenersOfEvent === undefined || !(eventId in listenersOfEvent)) return;
    const handlerId = listenersOfEvent[eventId];
    delete listenersOfEvent[eventId];
    bridge.unregisterCallback(handlerId);
  }

  // Defined rather than assigned: neither writable, enumerable nor configurable.
  Object.defineProperty(window, "@VORNAKE_BRIDGE_EVENT_INTERNALS@", {
    value: Object.freeze({ listeners, unregisterListener }),
  });
}
