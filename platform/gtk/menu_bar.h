// The application menu as a GTK menu bar at the top of a window, shown while Alt is held and
// while one of its menus is open.
//
// The bar stays hidden so that the window's content is the web app alone, as desktop chat
// apps on Linux do; its shortcuts work all the same (MenuShortcuts). Pressing Alt (left or
// right) shows it and releasing Alt hides it again. From the keyboard, F10 (GTK's menu bar key)
// opens its first menu, and Alt with the underlined letter of a title (its mnemonic) that
// title's menu, each with its first entry selected; from there GTK's own menu keys work: Left
// and Right from menu to menu, Up and Down from entry to entry, Return chooses. While a menu of
// the bar is open (also one clicked while Alt was held) the bar stays; once the menu closes (an
// entry chosen, Escape, a click elsewhere) the bar hides unless Alt is still held, and the
// keyboard is the page's again. It also hides when the window loses the keyboard focus (Alt+Tab
// to another window). The bar takes its height from the web view, never from the window: the
// page gets a resize, the window keeps its size.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <functional>
#include <vector>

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

  // What the window got: a key pressed or released, the keyboard focus lost. A key press
  // that opens a menu is the bar's, and the page never sees it: true.
  bool key_pressed(const GdkEventKey& event);
  void key_released(const GdkEventKey& event);
  void focus_lost();

 private:
  struct Item {
    MenuBar* bar;
    MenuEntry entry;
    GObjectPtr<GtkWidget> widget;
  };

  struct Title {
    // The lower-case letter that opens the title's menu with Alt; 0 for none.
    guint mnemonic;
    GObjectPtr<GtkWidget> widget;
  };

  GtkWidget* item_for(const MenuEntry& entry);
  // The title whose menu the key press opens; none for any other key.
  GtkWidget* title_opened_by(const GdkEventKey& event) const;
  void show();
  bool menu_open() const;
  void hide_unless_menu_open();

  static void on_item_activate(GtkMenuItem* widget, gpointer item);
  static void on_deactivate(GtkMenuShell* bar, gpointer self);

  GObjectPtr<GtkWidget> bar_;
  std::function<void(const MenuEntry&)> chosen_;
  // A deque keeps each item in place: its signal handler holds its address.
  std::deque<Item> items_;
  std::vector<Title> titles_;
  gulong deactivate_handler_ = 0;
};

}  // namespace vornake::platform::gtk
