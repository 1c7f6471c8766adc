# The names the page bridge's scripts and the shell must agree on, chosen once, here. CMake
# writes them into the injected scripts (@NAME@ placeholders) and into bridge_names.h.

# Globals on `window`.
set(VORNAKE_BRIDGE_MARKER "__VORNAKE_BRIDGE_MARKER__")
set(VORNAKE_BRIDGE_OBJECT "__VORNAKE_BRIDGE__")
set(VORNAKE_BRIDGE_EVENT_INTERNALS "__VORNAKE_EVENT_INTERNALS__")
set(VORNAKE_BRIDGE_LISTENERS_FUNCTION "__internal_unstable_listeners_function_id__")
# Members and fields.
set(VORNAKE_BRIDGE_PATTERN_MEMBER "__VORNAKE_PATTERN__")
set(VORNAKE_BRIDGE_CONVERSION_METHOD "__VORNAKE_TO_IPC__")
set(VORNAKE_BRIDGE_KEY_FIELD "__VORNAKE_INVOKE_KEY__")
set(VORNAKE_BRIDGE_DRAG_ATTRIBUTE "data-vornake-drag-region")
# The custom channel: scheme, host, and its headers.
set(VORNAKE_BRIDGE_SCHEME "ipc")
set(VORNAKE_BRIDGE_MESSAGE_HANDLER "ipc")
set(VORNAKE_BRIDGE_CALLBACK_HEADER "Vornake-Callback")
set(VORNAKE_BRIDGE_ERROR_HEADER "Vornake-Error")
set(VORNAKE_BRIDGE_KEY_HEADER "Vornake-Invoke-Key")
set(VORNAKE_BRIDGE_REPLY_STATUS_HEADER "Vornake-Response")
set(VORNAKE_BRIDGE_CHANNEL_ID_HEADER "Vornake-Channel-Id")
# The bridge's internal command that hands a page the data queued for one of its channels.
set(VORNAKE_BRIDGE_CHANNEL_FETCH_COMMAND "plugin:__vornake_channel|fetch")
# Where the transport script holds the run's key: replaced when the scripts are made for a
# run, never at build time.
set(VORNAKE_BRIDGE_KEY_PLACEHOLDER "__VORNAKE_BRIDGE_KEY_OF_THIS_RUN__")
