// The application's one web context. Its website data (cookies, local storage, caches)
// persists across runs in the user's data and cache folders, in a folder named by the
// identifier.
#pragma once

#include <webkit2/webkit2.h>

#include <expected>
#include <string>

#include "platform/application.h"
#include "platform/gtk/gobject_ptr.h"

namespace vornake::platform::gtk {

std::expected<GObjectPtr<WebKitWebContext>, Error> make_web_context(const std::string& identifier);

}  // namespace vornake::platform::gtk
