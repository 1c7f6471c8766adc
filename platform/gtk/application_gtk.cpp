// The application on GTK 3: the GTK main loop on the main thread, the one web context, and the
// windows, each with its web view in that context.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/application.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/icon.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/quirks.h"
#include "platform/gtk/web_context.h"
#include "platform/gtk/window_gtk.h"

namespace vornake::platform {

namespace gtk {

namespace {

// GTK has no counterpart of the reopen event, so the reopen listener is never called; what
// asks the running application to show itself again is a later start handing over to it.
class ApplicationGtk final : public Application {
 public:
  ApplicationGtk(GObjectPtr<WebKitWebContext> web_context, std::optional<MenuModel> menu,
                 std::unique_ptr<InstanceClaim> instance)
      : web_context_(std::move(web_context)),
        menu_(std::move(menu)),
        instance_(std::move(instance)) {
    if (instance_) instance_->listen([this] { handed_over(); });
  }

  void post(std::function<void()> work) override { post_to_main_thread(std::move(work)); }

 protected:
  std::expected<std::unique_ptr<platform::Window>, Error> make_window(
      const WindowSettings& window, const WebViewSettings& web_view) override {
    auto created =
        WindowGtk::create(window, web_view, web_context_.get(),
                          {.model = menu_ ? &*menu_ : nullptr, .quit = [this] { quit(); }},
                          [this, label = window.label] { window_closed(label); });
    if (!created) return std::unexpected(created.error());
    return std::unique_ptr<platform::Window>(std::move(*created));
  }

  void run_event_loop() override {
    // The ready event, which makes the window and starts the page's load, comes first, before
    // the sources of default priority that WebKit's start has queued meanwhile (an idle
    // source would wait for them: 2 to 3 ms on the way to the first load).
    g_idle_add_full(G_PRIORITY_DEFAULT, on_ready, this, nullptr);
    // The operating system asking the application to terminate: the Quit path.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      g_unix_signal_add(signal, on_quit_signal, this);
    }
    gtk_main();
  }

  void stop_event_loop() override {
    if (gtk_main_level() > 0) gtk_main_quit();
  }

  [[noreturn]] void end_process() override { quirks::end_process_after_exit_event(); }

 private:
  static gboolean on_ready(gpointer self) {
    static_cast<ApplicationGtk*>(self)->event_loop_ready();
    return G_SOURCE_REMOVE;
  }

  static gboolean on_quit_signal(gpointer self) {
    static_cast<ApplicationGtk*>(self)->quit();
    return G_SOURCE_CONTINUE;
  }

  // The web views hold references of their own to it.
  GObjectPtr<WebKitWebContext> web_context_;
  // Every window shows it.
  std::optional<MenuModel> menu_;
  // Held until the process ends.
  std::unique_ptr<InstanceClaim> instance_;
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
  // X11 first, XWayland included, where windows can be placed and their place read; Wayland
  // when there is no X display. A user's GDK_BACKEND still chooses between the two and their
  // order, as for any GTK program; naming neither leaves no display to open.
  gdk_set_allowed_backends("x11,wayland");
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
  return std::make_unique<gtk::ApplicationGtk>(std::move(*web_context), std::move(menu),
                                               std::move(settings.instance));
}

}  // namespace vornake::platform
