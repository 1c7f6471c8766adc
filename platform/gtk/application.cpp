// The application on GTK 3: the GTK main loop on the main thread, the one web context, and
// the windows, keyed by label.
#include "platform/application.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/icon.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/quirks.h"
#include "platform/gtk/web_context.h"
#include "platform/gtk/window.h"

namespace vornake::platform {

namespace gtk {

namespace {

class ShellApplication final : public Application {
 public:
  ShellApplication(GObjectPtr<WebKitWebContext> web_context, std::optional<MenuModel> menu)
      : web_context_(std::move(web_context)), menu_(std::move(menu)) {}
  ShellApplication(const ShellApplication&) = delete;
  ShellApplication& operator=(const ShellApplication&) = delete;

  std::expected<void, Error> create_window(const WindowSettings& window,
                                           const WebViewSettings& web_view) override {
    if (windows_.contains(window.label)) {
      return std::unexpected(Error{"a window labelled \"" + window.label + "\" already exists"});
    }
    auto created = Window::create(window, web_view, web_context_.get(),
                                  {.model = menu_ ? &*menu_ : nullptr, .quit = [this] { quit(); }},
                                  [this, label = window.label] { window_destroyed(label); });
    if (!created) {
      return std::unexpected(created.error());
    }
    // Registered before anything can see it, then shown only once the window-created
    // listeners have set it up, so that the user never sees it change at first.
    Window& added = *windows_.emplace(window.label, std::move(*created)).first->second;
    if (events_.window_created) {
      events_.window_created(added);
    }
    // The listeners may have closed it.
    if (const auto shown = windows_.find(window.label);
        shown != windows_.end() && shown->second.get() == &added) {
      return added.set_focus();
    }
    return {};
  }

  std::vector<platform::Window*> windows() override {
    std::vector<platform::Window*> open;
    open.reserve(windows_.size());
    for (const auto& [label, window] : windows_) {
      open.push_back(window.get());
    }
    return open;
  }

  void quit() override { gtk_main_quit(); }

  void post(std::function<void()> work) override { post_to_main_thread(std::move(work)); }

  // GTK has no counterpart of the reopen event: nothing asks a running application to show
  // itself again, so events.reopen is never called.
  [[noreturn]] void run(Events events) override {
    events_ = std::move(events);
    g_idle_add(on_ready, this);
    // The operating system asking the application to terminate: the Quit path.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      g_unix_signal_add(signal, on_quit_signal, this);
    }
    gtk_main();
    if (events_.exit) {
      events_.exit(*this);
    }
    quirks::end_process_after_exit_event();
  }

 private:
  static gboolean on_ready(gpointer self) {
    // Released once it has run.
    auto ready = std::exchange(static_cast<ShellApplication*>(self)->events_.ready, nullptr);
    if (ready) {
      ready(*static_cast<ShellApplication*>(self));
    }
    return G_SOURCE_REMOVE;
  }

  static gboolean on_quit_signal(gpointer self) {
    static_cast<ShellApplication*>(self)->quit();
    return G_SOURCE_CONTINUE;
  }

  // The application does not outlive its last window, unless the exit request is answered
  // with `stay`.
  void window_destroyed(const std::string& label) {
    windows_.erase(label);
    if (windows_.empty() &&
        (!events_.exit_requested || events_.exit_requested() == ExitAnswer::exit)) {
      quit();
    }
  }

  // Declared before the windows, so that the web views go before their context.
  GObjectPtr<WebKitWebContext> web_context_;
  // Every window shows it.
  std::optional<MenuModel> menu_;
  std::map<std::string, std::unique_ptr<Window>> windows_;
  Events events_;
};

}  // namespace

}  // namespace gtk

std::expected<std::unique_ptr<Application>, Error> create_application(
    ApplicationSettings settings) {
  const ApplicationIdentity& identity = settings.identity;
  // Both parts of every window's WM_CLASS are the identifier, the desktop entry's
  // StartupWMClass: the instance name is the program name, set before GTK starts; the class
  // would otherwise be the program name capitalised.
  g_set_prgname(identity.identifier.c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected(Error{"cannot open display"});
  }
  gdk_set_program_class(identity.identifier.c_str());
  g_set_application_name(identity.product_name.c_str());
  if (auto icon = gtk::set_default_window_icon(identity); !icon) {
    return std::unexpected(icon.error());
  }
  std::optional<MenuModel> menu;
  if (settings.menu) {
    const gchar* running_name = g_get_application_name();
    auto built = settings.menu(running_name != nullptr ? running_name : "");
    if (!built) {
      return std::unexpected(built.error());
    }
    menu = std::move(*built);
  }
  auto web_context = gtk::make_web_context(settings);
  if (!web_context) {
    return std::unexpected(web_context.error());
  }
  return std::make_unique<gtk::ShellApplication>(std::move(*web_context), std::move(menu));
}

}  // namespace vornake::platform
