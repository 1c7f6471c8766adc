// The application menu as a GTK menu bar at the top of a window, shown only while Alt is held.
//
// The bar stays hidden so that the window's content is the web app alone, as desktop chat
// apps on Linux do; its shortcuts work all the same (MenuShortcuts). Pressing Alt (left or
// right) shows it and releasing Alt hides it again; when a menu of the bar is open at that
// moment (the user clicked a submenu while holding Alt), the bar stays until that menu closes.
// It also hides when the window loses the keyboard focus (Alt+Tab to another window). The bar
// takes its height from the web view, never from the window: the page gets a resize, the
// window keeps its size.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <functional>

#include "platform/gtk/gobject_ptr.h"
#include "platform/menu.h"

namespace vornake::platform::gtk {

class MenuBar {
 public:
  // The bar for `model`, hidden. `chosen` runs with the entry of each item the user activates.
  MenuBar(const MenuModel& model, std::function<void(const MenuEntry&)> chosen);
  ~MenuBar();
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;

  GtkWidget* widget() const { return bar_.get(); }

  // What the window got: a key pressed or released, the keyboard focus lost.
  void key_pressed(const GdkEventKey& event);
  void key_released(const GdkEventKey& event);
  void focus_lost();

 private:
  struct Item {
    MenuBar* bar;
    MenuEntry entry;
    GObjectPtr<GtkWidget> widget;
  };

  GtkWidget* item_for(const MenuEntry& entry);
  bool menu_open() const;
  void hide_unless_menu_open();

  static void on_item_activate(GtkMenuItem* widget, gpointer item);
  static void on_deactivate(GtkMenuShell* bar, gpointer self);

  GObjectPtr<GtkWidget> bar_;
  std::function<void(const MenuEntry&)> chosen_;
  // A deque keeps each item in place: its signal handler holds its address.
  std::deque<Item> items_;
  gulong deactivate_handler_ = 0;
};

}  // namespace vornake::platform::gtk
