#include "platform/gtk/window.h"

#include <cmath>
#include <utility>

#include "platform/geometry.h"
#include "platform/gtk/monitor.h"
#include "platform/gtk/web_view.h"

namespace vornake::platform::gtk {

namespace {

// GTK 3 sizes and positions windows in logical pixels, in whole numbers.
int to_gtk(double logical) { return static_cast<int>(std::lround(logical)); }

void set_size(GtkWindow* window, const WindowSettings& settings) {
  // Without client-side decorations the default size is the content's size.
  gtk_window_set_default_size(window, to_gtk(settings.inner_size.width),
                              to_gtk(settings.inner_size.height));
  GdkGeometry minimum{};
  minimum.min_width = to_gtk(settings.min_inner_size.width);
  minimum.min_height = to_gtk(settings.min_inner_size.height);
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window, settings.resizable);
}

// Places the window's top-left corner (its frame's, with the default north-west gravity) so
// that the inner size is centred on the primary monitor's work area.
std::expected<void, Error> centre(GtkWindow* window, LogicalSize inner_size) {
  const auto monitor = primary_monitor_area(gtk_widget_get_display(GTK_WIDGET(window)));
  if (!monitor) {
    return std::unexpected(monitor.error());
  }
  const double scale = monitor->scale_factor;
  const PhysicalPosition position = centred_in(monitor->work_area, to_physical(inner_size, scale));
  gtk_window_move(window, to_gtk(position.x / scale), to_gtk(position.y / scale));
  return {};
}

}  // namespace

std::expected<std::unique_ptr<Window>, Error> Window::create(const WindowSettings& window,
                                                             const WebViewSettings& web_view,
                                                             WebKitWebContext* context,
                                                             std::function<void()> destroyed) {
  GtkWidget* toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (toplevel == nullptr) {
    return std::unexpected(Error{"cannot create a window"});
  }
  // From here on the Window destroys the native window on every failure.
  std::unique_ptr<Window> created(new Window(take_ref(GTK_WINDOW(toplevel)), std::move(destroyed)));
  GtkWindow* native = created->window_.get();

  // The title is fixed: the page's title is never connected to it.
  gtk_window_set_title(native, window.title.c_str());
  set_size(native, window);
  if (window.centred) {
    if (auto centred = centre(native, window.inner_size); !centred) {
      return std::unexpected(centred.error());
    }
  }
  auto view = make_web_view(context, web_view);
  if (!view) {
    return std::unexpected(view.error());
  }
  gtk_container_add(GTK_CONTAINER(native), GTK_WIDGET(view->get()));
  gtk_widget_show_all(toplevel);
  gtk_window_present(native);
  return created;
}

Window::Window(GObjectPtr<GtkWindow> window, std::function<void()> destroyed)
    : window_(std::move(window)),
      destroyed_(std::move(destroyed)),
      destroy_handler_(g_signal_connect(window_.get(), "destroy", G_CALLBACK(on_destroy), this)) {}

Window::~Window() {
  g_signal_handler_disconnect(window_.get(), destroy_handler_);
  // A no-op when the window is already being destroyed.
  gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

void Window::on_destroy(GtkWidget*, gpointer self) {
  // The handler may destroy this Window, so it runs from a local copy.
  auto destroyed = std::move(static_cast<Window*>(self)->destroyed_);
  destroyed();
}

}  // namespace vornake::platform::gtk
