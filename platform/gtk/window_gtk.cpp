#include "platform/gtk/window_gtk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/geometry.h"
#include "platform/gtk/frame.h"
#include "platform/gtk/menu_actions.h"
#include "platform/gtk/monitor.h"
#include "platform/gtk/quirks.h"

namespace vornake::platform::gtk {

namespace {

// GTK 3 sizes and positions windows in logical pixels, in whole numbers.
int to_gtk(double logical) { return static_cast<int>(std::lround(logical)); }

// The top-left corner (its frame's, with the default north-west gravity) that centres the
// inner size on the primary monitor's work area.
std::expected<PhysicalPosition, Error> centred_position(GtkWindow* window, LogicalSize inner_size) {
  const auto monitor = primary_monitor_area(gtk_widget_get_display(GTK_WIDGET(window)));
  if (!monitor) {
    return std::unexpected(monitor.error());
  }
  return centred_in(monitor->work_area, to_physical(inner_size, monitor->scale_factor));
}

Error position_unknown() { return Error{"the compositor does not say where windows are"}; }

}  // namespace

bool has_window_state(GtkWindow* window, GdkWindowState state) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  return native != nullptr && (gdk_window_get_state(native) & state) != 0;
}

std::expected<std::unique_ptr<WindowGtk>, Error> WindowGtk::create(
    const WindowSettings& window, const WebViewSettings& web_view, WebKitWebContext* context,
    WindowMenu menu, std::function<void()> destroyed) {
  // The page's load starts first: its web process takes the longest to come up, and the
  // window is built around the web view meanwhile.
  auto view = WebViewGtk::create(context, web_view, window.label);
  if (!view) {
    return std::unexpected(view.error());
  }
  GtkWidget* toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (toplevel == nullptr) {
    return std::unexpected(Error{"cannot create a window"});
  }
  // From here on the WindowGtk destroys the native window on every failure.
  std::unique_ptr<WindowGtk> created(
      new WindowGtk(window.label, take_ref(GTK_WINDOW(toplevel)), std::move(destroyed)));
  GtkWindow* native = created->window_.get();

  // The title is fixed: the page's title is never connected to it.
  gtk_window_set_title(native, window.title.c_str());
  // Without client-side decorations the default size is the content's size.
  gtk_window_set_default_size(native, to_gtk(window.inner_size.width),
                              to_gtk(window.inner_size.height));
  created->geometry_.min_width = to_gtk(window.min_inner_size.width);
  created->geometry_.min_height = to_gtk(window.min_inner_size.height);
  gtk_window_set_geometry_hints(native, nullptr, &created->geometry_, created->geometry_mask_);
  gtk_window_set_resizable(native, window.resizable);
  // Where positions are unknown, the compositor places the window.
  if (window.centred && created->knows_position()) {
    const auto centred = centred_position(native, window.inner_size);
    if (!centred) {
      return std::unexpected(centred.error());
    }
    static_cast<void>(created->set_outer_position(*centred));
  }
  created->web_view_ = std::move(*view);
  // The menu bar, hidden most of the time, then the web view filling the rest. The window's
  // size is the box's, so showing the bar shortens the web view and leaves the window as it is.
  GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  if (menu.model != nullptr) {
    WindowGtk& self = *created;
    created->menu_bar_ = std::make_unique<MenuBar>(
        *menu.model, [&self](const MenuEntry& entry) { self.run_menu_entry(entry); });
    created->shortcuts_.emplace(*menu.model);
    created->quit_ = std::move(menu.quit);
    gtk_box_pack_start(GTK_BOX(content), created->menu_bar_->widget(), FALSE, FALSE, 0);
  }
  GtkWidget* view_widget = GTK_WIDGET(created->web_view_->native());
  gtk_box_pack_start(GTK_BOX(content), view_widget, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(native), content);
  gtk_widget_show(view_widget);
  gtk_widget_show(content);
  // The page has the keyboard from the first show: typing and the Edit entries reach it
  // without a click.
  gtk_widget_grab_focus(view_widget);
  return created;
}

WindowGtk::WindowGtk(std::string label, GObjectPtr<GtkWindow> window,
                     std::function<void()> destroyed)
    : label_(std::move(label)), window_(std::move(window)), destroyed_(std::move(destroyed)) {
  handlers_ = {
      g_signal_connect(window_.get(), "destroy", G_CALLBACK(on_destroy), this),
      g_signal_connect(window_.get(), "configure-event", G_CALLBACK(on_configure), this),
      g_signal_connect(window_.get(), "delete-event", G_CALLBACK(on_delete), this),
      g_signal_connect(window_.get(), "map-event", G_CALLBACK(on_map), this),
      // Before GtkWindow's own handler, which hands the key to the focused widget, the page.
      g_signal_connect(window_.get(), "key-press-event", G_CALLBACK(on_key_press), this),
      g_signal_connect(window_.get(), "key-release-event", G_CALLBACK(on_key_release), this),
      g_signal_connect(window_.get(), "focus-out-event", G_CALLBACK(on_focus_out), this),
  };
}

WindowGtk::~WindowGtk() {
  for (const gulong handler : handlers_) {
    g_signal_handler_disconnect(window_.get(), handler);
  }
  // A no-op when the window is already being destroyed.
  gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

std::string_view WindowGtk::label() const { return label_; }

// On Wayland gtk_window_move does nothing, and gtk_window_get_position gives back the asked
// position until the window is shown and the width of its client-side shadow after.
bool WindowGtk::knows_position() const {
  return display_knows_positions(gtk_widget_get_display(GTK_WIDGET(window_.get())));
}

std::expected<PhysicalSize, Error> WindowGtk::inner_size() const { return current_inner_size(); }

std::expected<PhysicalPosition, Error> WindowGtk::outer_position() const {
  if (!knows_position()) return std::unexpected(position_unknown());
  return frame_position(window_.get());
}

std::expected<bool, Error> WindowGtk::is_maximized() const {
  return gtk_window_is_maximized(window_.get()) != FALSE;
}

std::expected<bool, Error> WindowGtk::is_minimized() const {
  return has_window_state(window_.get(), GDK_WINDOW_STATE_ICONIFIED);
}

std::expected<bool, Error> WindowGtk::is_visible() const {
  return gtk_widget_get_visible(GTK_WIDGET(window_.get())) != FALSE;
}

std::expected<bool, Error> WindowGtk::is_decorated() const {
  return gtk_window_get_decorated(window_.get()) != FALSE;
}

std::expected<bool, Error> WindowGtk::is_resizable() const {
  return gtk_window_get_resizable(window_.get()) != FALSE;
}

std::expected<bool, Error> WindowGtk::is_fullscreen() const {
  return has_window_state(window_.get(), GDK_WINDOW_STATE_FULLSCREEN);
}

std::expected<std::vector<Monitor>, Error> WindowGtk::monitors() const {
  return gtk::monitors(gtk_widget_get_display(GTK_WIDGET(window_.get())));
}

std::expected<void, Error> WindowGtk::set_decorations(bool decorated) {
  gtk_window_set_decorated(window_.get(), decorated);
  return {};
}

std::expected<void, Error> WindowGtk::set_outer_position(PhysicalPosition position) {
  if (!knows_position()) return std::unexpected(position_unknown());
  const double scale = scale_factor();
  if (!mapped_ && (geometry_mask_ & GDK_HINT_USER_POS) == 0) {
    // Before the first show, the position is a placement the window manager would otherwise
    // be free to adjust (openbox pulls a program-placed window fully into the work area);
    // this one is the user's, saved or centred as asked, and stays.
    geometry_mask_ = static_cast<GdkWindowHints>(geometry_mask_ | GDK_HINT_USER_POS);
    gtk_window_set_geometry_hints(window_.get(), nullptr, &geometry_, geometry_mask_);
  }
  gtk_window_move(window_.get(), to_gtk(position.x / scale), to_gtk(position.y / scale));
  // Asked for, so known: the configure event that carries it out reports nothing.
  listeners_.know(position);
  return {};
}

std::expected<void, Error> WindowGtk::set_inner_size(PhysicalSize size) {
  const double scale = scale_factor();
  // GTK takes no side under one pixel; its minimum size then applies.
  gtk_window_resize(window_.get(), std::max(1, to_gtk(size.width / scale)),
                    std::max(1, to_gtk(size.height / scale)));
  quirks::send_pending_resize(window_.get());
  listeners_.know(size);
  return {};
}

std::expected<void, Error> WindowGtk::maximize() {
  gtk_window_maximize(window_.get());
  return {};
}

std::expected<void, Error> WindowGtk::set_fullscreen(bool fullscreen) {
  if (fullscreen) {
    gtk_window_fullscreen(window_.get());
  } else {
    gtk_window_unfullscreen(window_.get());
  }
  return {};
}

std::expected<void, Error> WindowGtk::show() {
  gtk_widget_show(GTK_WIDGET(window_.get()));
  return {};
}

std::expected<void, Error> WindowGtk::set_focus() {
  gtk_window_present(window_.get());
  return {};
}

void WindowGtk::listen(WindowEvents events) { listeners_.add(std::move(events)); }

platform::WebView* WindowGtk::web_view() { return web_view_.get(); }

int WindowGtk::scale_factor() const {
  return gtk_widget_get_scale_factor(GTK_WIDGET(window_.get()));
}

// Without client-side decorations GTK's window size is the content's, in logical pixels.
PhysicalSize WindowGtk::current_inner_size() const {
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_.get(), &width, &height);
  const int scale = scale_factor();
  return {width * scale, height * scale};
}

void WindowGtk::run_menu_entry(const MenuEntry& entry) {
  run_menu_action(entry, {.window = window_.get(), .web_view = web_view_->native(), .quit = quit_});
}

void WindowGtk::on_destroy(GtkWidget*, gpointer self) {
  // The handler may destroy this WindowGtk, so it runs from a local copy.
  auto destroyed = std::move(static_cast<WindowGtk*>(self)->destroyed_);
  destroyed();
}

// Every change of the window's size or place, by the window manager or the user, arrives as a
// configure event. Its coordinates are the content's, not the frame's, so the geometry is read
// from the window instead, and only a difference from what is known is reported. On Wayland
// they are always 0, 0, and only the size is.
gboolean WindowGtk::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto& window = *static_cast<WindowGtk*>(self);
  if (!window.mapped_) {
    return FALSE;
  }
  window.listeners_.resized(window.current_inner_size());
  if (const auto position = window.outer_position()) {
    window.listeners_.moved(*position);
  }
  return FALSE;
}

// The window manager has framed and placed the window and put it on the screen: from now on
// what is read from it is what the user sees, and every change is the user's or the window
// manager's. Before, GDK answers with the window's own geometry or the frame's half-built one.
gboolean WindowGtk::on_map(GtkWidget*, GdkEvent*, gpointer self) {
  auto& window = *static_cast<WindowGtk*>(self);
  if (!window.mapped_) {
    window.mapped_ = true;
    window.listeners_.know(window.current_inner_size());
    window.listeners_.know(window.outer_position().value_or(PhysicalPosition{}));
  }
  return FALSE;
}

// The window manager's close button or a close request: the listeners run while the window
// still exists, then GTK destroys it.
gboolean WindowGtk::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<WindowGtk*>(self)->listeners_.close_requested();
  return FALSE;
}

// The keys that open the menu bar's menus (F10, Alt with a title's letter) and the menu's
// shortcuts work whether the bar is shown or not, and are the shell's: the page sees no key
// event for them, even a page that handles F10 itself, as in other GTK apps. Every other key
// goes on to the page unchanged.
gboolean WindowGtk::on_key_press(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto& window = *static_cast<WindowGtk*>(self);
  if (!window.menu_bar_) {
    return FALSE;
  }
  if (window.menu_bar_->key_pressed(*event)) {
    return TRUE;
  }
  const MenuEntry* entry = window.shortcuts_->entry_for(*event);
  if (entry == nullptr) {
    return FALSE;
  }
  window.run_menu_entry(*entry);
  return TRUE;
}

gboolean WindowGtk::on_key_release(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto& window = *static_cast<WindowGtk*>(self);
  if (window.menu_bar_) {
    window.menu_bar_->key_released(*event);
  }
  return FALSE;
}

gboolean WindowGtk::on_focus_out(GtkWidget*, GdkEvent*, gpointer self) {
  auto& window = *static_cast<WindowGtk*>(self);
  if (window.menu_bar_) {
    window.menu_bar_->focus_lost();
  }
  return FALSE;
}

}  // namespace vornake::platform::gtk
