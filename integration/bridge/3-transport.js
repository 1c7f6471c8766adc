// The bridge object's postMessage: sends one command message to the shell as a POST to the
// custom scheme, whose reply runs the message's success or error callback. When that request
// fails (the scheme is blocked, a content security policy forbids it, the reply cannot be
// read) the message goes over the message channel instead, and so does every later message
// of this document. The run's key lives only in this closure and in what is sent to the shell.
(function () {
  "use strict";

  // The shell puts the run's key here when it makes the scripts for a run.
  const key = "@VORNAKE_BRIDGE_KEY_PLACEHOLDER@";
  const bridge = window["@VORNAKE_BRIDGE_OBJECT@"];
  const conversionMethod = "@VORNAKE_BRIDGE_CONVERSION_METHOD@";
  // Taken before any page script runs, so that a fetch wrapper of the page never sees the
  // bridge's requests or the key they carry.
  const fetchFromPage = window.fetch.bind(window);
  let customChannelFailed = false;

  // JSON.stringify's replacer: a value that knows how to convert itself for the bridge is
  // replaced by its conversion, a Map by a plain object of its entries, bytes by the array of
  // their values.
  function toBridgeValue(_name, value) {
    let converted = value;
    if (typeof converted === "object" && converted !== null &&
        typeof converted[conversionMethod] === "function") {
      converted = converted[conversionMethod]();
    }
    if (converted instanceof Map) return Object.fromEntries(converted);
    if (converted instanceof Uint8Array) return Array.from(converted);
    if (converted instanceof ArrayBuffer) return Array.from(new Uint8Array(converted));
    return converted;
  }

  // Binary payloads go as they are; everything else as JSON.
  function encodePayload(payload) {
    if (payload instanceof ArrayBuffer || ArrayBuffer.isView(payload) || Array.isArray(payload)) {
      return { body: payload, contentType: "application/octet-stream" };
    }
    return { body: JSON.stringify(payload, toBridgeValue), contentType: "application/json" };
  }

  // The reply's body, read as its content type says, and whether the command succeeded.
  function readReply(response) {
    const succeeded = response.headers.get("@VORNAKE_BRIDGE_REPLY_STATUS_HEADER@") === "ok";
    const contentType = (response.headers.get("Content-Type") ?? "").split(",")[0];
    let body;
    if (contentType === "application/json") {
      body = response.json();
    } else if (contentType === "text/plain") {
      body = response.text();
    } else {
      body = response.arrayBuffer();
    }
    return body.then((value) => ({ succeeded, value }));
  }

  // Encoding failures (a cycle, a BigInt) throw here, before anything is sent, so that the
  // caller sees them; only the request itself may fail over to the message channel.
  function sendOverCustomScheme(message) {
    const { body, contentType } = encodePayload(message.payload);
    const headers = new Headers(message.options?.headers);
    headers.set("Content-Type", contentType);
    headers.set("@VORNAKE_BRIDGE_CALLBACK_HEADER@", message.callback);
    headers.set("@VORNAKE_BRIDGE_ERROR_HEADER@", message.error);
    headers.set("@VORNAKE_BRIDGE_KEY_HEADER@", key);
    const url = "@VORNAKE_BRIDGE_SCHEME@://localhost/" + encodeURIComponent(message.cmd);
    return fetchFromPage(url, { method: "POST", body, headers }).then(readReply);
  }

  function sendOverMessageChannel(message) {
    const options = { ...message.options, customProtocolIpcBlocked: customChannelFailed };
    const text = JSON.stringify(
      { ...message, options, "@VORNAKE_BRIDGE_KEY_FIELD@": key }, toBridgeValue);
    window.ipc.postMessage(text);
  }

  function failOverToMessageChannel(failure) {
    // Requests already on their way may fail too; the page hears of the switch once.
    if (customChannelFailed) return;
    customChannelFailed = true;
    console.warn(
      "The custom scheme channel to the shell failed; the message channel (window.ipc) is " +
      "used instead for the rest of this page.", failure);
  }

  function postMessage(message) {
    const outgoing = { ...message, payload: message.payload === undefined ? {} : message.payload };
    if (customChannelFailed) {
      sendOverMessageChannel(outgoing);
      return;
    }
    sendOverCustomScheme(outgoing).then(
      ({ succeeded, value }) =>
        bridge.runCallback(succeeded ? outgoing.callback : outgoing.error, value),
      (failure) => {
        failOverToMessageChannel(failure);
        sendOverMessageChannel(outgoing);
      });
  }

  // Defined rather than assigned: neither writable, enumerable nor configurable.
  Object.defineProperty(bridge, "postMessage", { value: postMessage });
})();
