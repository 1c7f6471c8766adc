// The bridge object's postMessage: sends one command message to the shell as a POST to the
// custom scheme, whose reply runs the message's success or error callback. When that request
// fails (the scheme is blocked, a content security policy forbids it, the reply cannot be
// read) the message goes over the message channel instead, and so does every later message
// of this document. The run's key lives only in this block and in what is sent to the shell.
{
  // The shell puts the run's key here when it makes the scripts for a run.
  const key = "@VORNAKE_BRIDGE_KEY_PLACEHOLDER@";
  const bridge = window["@VORNAKE_BRIDGE_OBJECT@"];
  const conversionMethod = "@VORNAKE_BRIDGE_CONVERSION_METHOD@";
  // Taken before any page script runs, so that a fetch wrapper of the page never sees the
  // bridge's requests or the key they carry.
  const fetchFromPage = window.fetch.bind(window);
  let customChannelFailed = false;
  // An unpaired surrogate: half of a pair, such as what is left of an emoji cut in two.
  const unpairedSurrogate = /\p{Cs}/gu;

  // JSON.stringify's replacer: a value that knows how to convert itself for the bridge is
  // replaced by its conversion, a Map by a plain object of its entries, bytes by the array of
  // their values.
  function toBridgeValue(_name, value) {
    // Most values are not objects, and only an object converts.
    if (typeof value !== "object" || value === null) return value;
    let converted = value;
    if (typeof converted[conversionMethod] === "function") converted = converted[conversionMethod]();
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

  // The reply's body, read as its content type says.
  function readReplyBody(response) {
    const contentType = (response.headers.get("Content-Type") ?? "").split(",")[0];
    if (contentType === "application/json") return response.json();
    if (contentType === "text/plain") return response.text();
    return response.arrayBuffer();
  }

  // The request's headers: the page's own (options.headers) overridden by the bridge's. Without
  // headers of the page's, a plain record of the bridge's four says the same as a Headers
  // object built up from nothing, for less work.
  function requestHeaders(message, contentType) {
    const pageHeaders = message.options?.headers;
    if (pageHeaders === undefined) {
      return {
        "Content-Type": contentType,
        "@VORNAKE_BRIDGE_CALLBACK_HEADER@": String(message.callback),
        "@VORNAKE_BRIDGE_ERROR_HEADER@": String(message.error),
        "@VORNAKE_BRIDGE_KEY_HEADER@": key,
      };
    }
    const headers = new Headers(pageHeaders);
    headers.set("Content-Type", contentType);
    headers.set("@VORNAKE_BRIDGE_CALLBACK_HEADER@", message.callback);
    headers.set("@VORNAKE_BRIDGE_ERROR_HEADER@", message.error);
    headers.set("@VORNAKE_BRIDGE_KEY_HEADER@", key);
    return headers;
  }

  // The command name in the request's path. Each unpaired surrogate goes as U+FFFD, as the
  // message channel's reader takes its escape, instead of making encodeURIComponent throw.
  function commandPath(cmd) {
    return encodeURIComponent(`${cmd}`.replace(unpairedSurrogate, "\uFFFD"));
  }

  // Runs the message's success or error callback with the reply, as its status header says.
  // Encoding failures (a cycle, a BigInt) throw here, before anything is sent, so that the
  // caller sees them; only the request and the reading of its reply may fail over to the
  // message channel, not the callback that the reply runs.
  function sendOverCustomScheme(message) {
    const { body, contentType } = encodePayload(message.payload);
    const headers = requestHeaders(message, contentType);
    const url = "@VORNAKE_BRIDGE_SCHEME@://localhost/" + commandPath(message.cmd);
    let replyCallback;
    fetchFromPage(url, { method: "POST", body, headers })
      .then((response) => {
        const succeeded = response.headers.get("@VORNAKE_BRIDGE_REPLY_STATUS_HEADER@") === "ok";
        replyCallback = succeeded ? message.callback : message.error;
        return readReplyBody(response);
      })
      .then((value) => bridge.runCallback(replyCallback, value), (failure) => {
        failOverToMessageChannel(failure);
        sendOverMessageChannel(message);
      });
  }

  function withDefaultPayload(message) {
    return message.payload === undefined ? {} : message.payload;
  }

  // The message is copied once, with the default payload, the options and the key, and sent
  // at once, so nothing the page changes later can reach it.
  function sendOverMessageChannel(message) {
    const options = { ...message.options, customProtocolIpcBlocked: customChannelFailed };
    const text = JSON.stringify({
      ...message,
      payload: withDefaultPayload(message),
      options,
      "@VORNAKE_BRIDGE_KEY_FIELD@": key,
    }, toBridgeValue);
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
    if (customChannelFailed) {
      sendOverMessageChannel(message);
    } else {
      // A copy as the message is now: the reply, or the resending of the message over the
      // message channel, comes later.
      sendOverCustomScheme({ ...message, payload: withDefaultPayload(message) });
    }
  }

  // Defined rather than assigned: neither writable, enumerable nor configurable.
  Object.defineProperty(bridge, "postMessage", { value: postMessage });
}
