// The core of the bridge: the pattern record, `ipc` (which hands a message to the transport),
// the callback table and its helpers, `invoke` (a command as a promise), convertFileSrc, and
// the function through which the shell delivers events to their listeners.
{
  const bridge = window["@VORNAKE_BRIDGE_OBJECT@"];
  const patternMember = "@VORNAKE_BRIDGE_PATTERN_MEMBER@";

  // Members defined this way are neither writable, enumerable nor configurable.
  function define(target, name, value) {
    Object.defineProperty(target, name, { value });
  }

  define(bridge, patternMember, Object.freeze({ pattern: "brownfield" }));

  define(bridge, "ipc", Object.freeze(function ipc(message) {
    const { pattern } = bridge[patternMember];
    if (pattern !== "brownfield") throw new Error(`Unknown bridge pattern "${pattern}"`);
    bridge.postMessage(message);
  }));

  // Callback id → function. A null prototype keeps ids from meeting Object's members.
  const callbacks = Object.create(null);

  // Random ids are drawn from the crypto source a batch at a time: one call of it serves many
  // callbacks.
  const randomIds = new Uint32Array(64);
  let randomIdsUsed = randomIds.length;

  function unusedCallbackId() {
    let id;
    do {
      if (randomIdsUsed === randomIds.length) {
        crypto.getRandomValues(randomIds);
        randomIdsUsed = 0;
      }
      id = randomIds[randomIdsUsed++];
    } while (id in callbacks);
    return id;
  }

  function unregisterCallback(id) {
    delete callbacks[id];
  }

  function transformCallback(callback, once = false) {
    const id = unusedCallbackId();
    callbacks[id] = (data) => {
      if (once) unregisterCallback(id);
      return callback?.(data);
    };
    return id;
  }

  function runCallback(id, data) {
    const callback = callbacks[id];
    if (callback === undefined) {
      console.warn(
        `No callback with id ${id}: the page may have been reloaded while an asynchronous ` +
        "operation was running.");
      return undefined;
    }
    return callback(data);
  }

  function convertFileSrc(filePath, protocol = "asset") {
    return protocol + "://localhost/" + encodeURIComponent(filePath);
  }

  // Sends waiting for `ipc`, in the order they were made; checked every 50 ms until it exists.
  const sendsWaitingForIpc = [];

  function sendAllWhenIpcExists() {
    if (typeof bridge.ipc !== "function") {
      setTimeout(sendAllWhenIpcExists, 50);
      return;
    }
    for (const send of sendsWaitingForIpc.splice(0)) send();
  }

  // Hands the message to `ipc`; when that throws, nothing was sent (the payload could not be
  // encoded) and no reply will come, so the call fails at once.
  function send(message, reject) {
    try {
      bridge.ipc(message);
    } catch (failure) {
      unregisterCallback(message.callback);
      unregisterCallback(message.error);
      reject(failure);
    }
  }

  // The one-shot pair of an invoke: whichever runs first removes both.
  function invoke(cmd, payload = {}, options) {
    return new Promise((resolve, reject) => {
      const callback = unusedCallbackId();
      callbacks[callback] = (value) => {
        unregisterCallback(callback);
        unregisterCallback(error);
        resolve(value);
      };
      const error = unusedCallbackId();
      callbacks[error] = (reason) => {
        unregisterCallback(error);
        unregisterCallback(callback);
        reject(reason);
      };
      const message = { cmd, callback, error, payload, options };
      if (sendsWaitingForIpc.length === 0 && typeof bridge.ipc === "function") {
        send(message, reject);
        return;
      }
      sendsWaitingForIpc.push(() => send(message, reject));
      if (sendsWaitingForIpc.length === 1) setTimeout(sendAllWhenIpcExists, 50);
    });
  }

  define(bridge, "transformCallback", transformCallback);
  define(bridge, "unregisterCallback", unregisterCallback);
  define(bridge, "runCallback", runCallback);
  define(bridge, "callbacks", callbacks);
  define(bridge, "convertFileSrc", convertFileSrc);
  define(bridge, "invoke", invoke);

  // The shell delivers an event by calling this with the event and the callback ids of the
  // listeners it goes to. A listener removed in the meantime is skipped without a word.
  define(window, "@VORNAKE_BRIDGE_LISTENERS_FUNCTION@", function (eventData, ids) {
    for (const id of ids) callbacks[id]?.(eventData);
  });
}
