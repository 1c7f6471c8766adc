// A top-level window whose whole content is one web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/application.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/menu_bar.h"
#include "platform/gtk/menu_shortcuts.h"
#include "platform/gtk/web_view_gtk.h"
#include "platform/window.h"
#include "platform/window_listeners.h"

namespace vornake::platform::gtk {

// The state GDK keeps from the window manager's replies; an unrealized window has none.
bool has_window_state(GtkWindow* window, GdkWindowState state);

// The application menu a window shows, and the application's Quit path, which its Quit entry
// takes.
struct WindowMenu {
  // None: the window has no menu bar and no shortcuts.
  const MenuModel* model = nullptr;
  std::function<void()> quit{};
};

class WindowGtk final : public platform::Window {
 public:
  // Creates the window and its web view in `context`, the page loading, without showing it:
  // what is asked of it before the first show is what it is first seen with. `destroyed` runs
  // when the native window is destroyed (the user closed it); it may destroy this object.
  // `menu.model`, when given, outlives the window.
  static std::expected<std::unique_ptr<WindowGtk>, Error> create(const WindowSettings& window,
                                                                 const WebViewSettings& web_view,
                                                                 WebKitWebContext* context,
                                                                 WindowMenu menu,
                                                                 std::function<void()> destroyed);

  // Destroys the native window unless it is already being destroyed; `destroyed` does not run.
  ~WindowGtk() override;
  WindowGtk(const WindowGtk&) = delete;
  WindowGtk& operator=(const WindowGtk&) = delete;

  std::string_view label() const override;
  bool knows_position() const override;

  std::expected<PhysicalSize, Error> inner_size() const override;
  std::expected<PhysicalPosition, Error> outer_position() const override;
  std::expected<bool, Error> is_maximized() const override;
  std::expected<bool, Error> is_minimized() const override;
  std::expected<bool, Error> is_visible() const override;
  std::expected<bool, Error> is_decorated() const override;
  std::expected<bool, Error> is_resizable() const override;
  std::expected<bool, Error> is_fullscreen() const override;
  std::expected<std::vector<Monitor>, Error> monitors() const override;

  std::expected<void, Error> set_decorations(bool decorated) override;
  std::expected<void, Error> set_outer_position(PhysicalPosition position) override;
  std::expected<void, Error> set_inner_size(PhysicalSize size) override;
  std::expected<void, Error> maximize() override;
  std::expected<void, Error> set_fullscreen(bool fullscreen) override;
  std::expected<void, Error> show() override;
  std::expected<void, Error> set_focus() override;

  void listen(WindowEvents events) override;
  platform::WebView* web_view() override;

 private:
  WindowGtk(std::string label, GObjectPtr<GtkWindow> window, std::function<void()> destroyed);

  int scale_factor() const;
  PhysicalSize current_inner_size() const;
  // Runs what a menu entry does, chosen in the bar or through its shortcut.
  void run_menu_entry(const MenuEntry& entry);

  static void on_destroy(GtkWidget* widget, gpointer self);
  static gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
  static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_map(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean on_key_release(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean on_focus_out(GtkWidget* widget, GdkEvent* event, gpointer self);

  std::string label_;
  GObjectPtr<GtkWindow> window_;
  std::unique_ptr<WebViewGtk> web_view_;
  std::function<void()> quit_;
  // Both, or neither when the application has no menu.
  std::unique_ptr<MenuBar> menu_bar_;
  std::optional<MenuShortcuts> shortcuts_;
  std::function<void()> destroyed_;
  std::vector<gulong> handlers_;
  // What they know of the geometry is what was last reported or asked for.
  WindowListeners listeners_;
  // The size hints: the minimum size, and from the first placement on, that the position is
  // the user's.
  GdkGeometry geometry_{};
  GdkWindowHints geometry_mask_ = GDK_HINT_MIN_SIZE;
  // Until the window manager has first put the window on the screen, its configure events
  // carry out what was asked before the show (placement, restored geometry, maximizing), not
  // anything the user did, and are not reported.
  bool mapped_ = false;
};

}  // namespace vornake::platform::gtk
