// A page's file input, answered with the platform's open dialog as the shell's handler decides.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "platform/web_view_handlers.h"

namespace vornake::platform::gtk {

using FileChooserHandler = std::function<FileChooserDecision(const FileChooserRequest&)>;

// Connects `handler` (it lives as long as the web view) to the web view's file choosers.
void connect_file_chooser(WebKitWebView* web_view, FileChooserHandler handler);

}  // namespace vornake::platform::gtk
