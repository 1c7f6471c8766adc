// The one web context of the application: persistent website data in the user's XDG
// folders, web processes in WebKit's bubblewrap sandbox where bubblewrap can run, spell
// checking in the locale's languages, the custom schemes, and the download handler.
#pragma once

#include <webkit2/webkit2.h>

#include <expected>
#include <filesystem>
#include <string_view>

#include "platform/application.h"
#include "platform/gtk/gobject_ptr.h"

namespace vornake::platform::gtk {

// The folder of the application's website data (its cookies among them), in the user's XDG
// data folder, named by the identifier.
std::filesystem::path data_folder(std::string_view identifier);

// Takes the schemes and the download handler; they live as long as the context. Cookies are
// kept on disk once keep_cookies_on_disk has run.
std::expected<GObjectPtr<WebKitWebContext>, Error> make_web_context(ApplicationSettings& settings);

// Keeps the context's cookies in "cookies.sqlite" in the data folder; does nothing after its
// first call. Telling WebKit launches its network process, which the context's first web view
// launches anyway, so that web view calls this once it is made and before its first load:
// called earlier, the launch would hold up the main thread and compete with the making of the
// window and the web view, on the way to the first load.
void keep_cookies_on_disk(WebKitWebContext* context);

// Remembers for later starts that bubblewrap runs here, so that they do not ask it again while
// the conditions it answered under hold; does nothing after its first call, or without the
// sandbox. The context's first web view calls this once a page of its own has been committed,
// which shows that its web process runs in the sandbox.
void remember_sandbox_runs(WebKitWebContext* context);

}  // namespace vornake::platform::gtk
