#include "platform/gtk/menu_bar.h"

#include <utility>

#include "platform/desktop_menu.h"
#include "platform/gtk/menu_shortcuts.h"

namespace vornake::platform::gtk {

namespace {

bool is_alt(guint keyval) { return keyval == GDK_KEY_Alt_L || keyval == GDK_KEY_Alt_R; }

bool alt_held(GtkWidget* widget) {
  GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(widget));
  return (gdk_keymap_get_modifier_state(keymap) & GDK_MOD1_MASK) != 0;
}

}  // namespace

MenuBar::MenuBar(const MenuModel& model, std::function<void(const MenuEntry&)> chosen)
    : bar_(take_ref(gtk_menu_bar_new())), chosen_(std::move(chosen)) {
  for (const Submenu& submenu : model.submenus) {
    GtkWidget* menu = gtk_menu_new();
    for (const MenuEntry& entry : desktop_entries(submenu)) {
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), item_for(entry));
    }
    // An empty submenu (Help) is still shown, as an empty menu.
    GtkWidget* title = gtk_menu_item_new_with_label(submenu.title.c_str());
    gtk_widget_set_sensitive(title, submenu.enabled);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar_.get()), title);
  }
  gtk_widget_show_all(bar_.get());
  gtk_widget_hide(bar_.get());
  // A gtk_widget_show_all of the window would otherwise show it too.
  gtk_widget_set_no_show_all(bar_.get(), TRUE);
  deactivate_handler_ = g_signal_connect(bar_.get(), "deactivate", G_CALLBACK(on_deactivate), this);
}

// The widgets may outlive this object while the window is being destroyed (a menu closing
// then emits "deactivate"): nothing of theirs calls back into it any more.
MenuBar::~MenuBar() {
  g_signal_handler_disconnect(bar_.get(), deactivate_handler_);
  for (Item& item : items_) {
    g_signal_handlers_disconnect_by_data(item.widget.get(), &item);
  }
}

void MenuBar::key_pressed(const GdkEventKey& event) {
  if (is_alt(event.keyval)) {
    gtk_widget_show(bar_.get());
  }
}

void MenuBar::key_released(const GdkEventKey& event) {
  if (is_alt(event.keyval)) {
    hide_unless_menu_open();
  }
}

void MenuBar::focus_lost() { hide_unless_menu_open(); }

// Titles and shortcuts are the model's; the accelerator is only shown here; the window's key
// handler runs it.
GtkWidget* MenuBar::item_for(const MenuEntry& entry) {
  if (entry.kind == MenuEntryKind::separator) {
    return gtk_separator_menu_item_new();
  }
  GtkWidget* widget = gtk_menu_item_new_with_label(entry.title.c_str());
  gtk_widget_set_sensitive(widget, entry.enabled);
  if (const auto shortcut = desktop_shortcut(entry)) {
    const Accelerator accelerator = accelerator_of(*shortcut);
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(widget))),
                              accelerator.keyval, accelerator.modifiers);
  }
  Item& item = items_.emplace_back(this, entry, take_ref(widget));
  g_signal_connect(widget, "activate", G_CALLBACK(on_item_activate), &item);
  return widget;
}

// While a menu of the bar is open, its item in the bar is selected.
bool MenuBar::menu_open() const {
  return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(bar_.get())) != nullptr;
}

void MenuBar::hide_unless_menu_open() {
  if (!menu_open()) {
    gtk_widget_hide(bar_.get());
  }
}

void MenuBar::on_item_activate(GtkMenuItem*, gpointer item) {
  const auto& chosen = *static_cast<Item*>(item);
  chosen.bar->chosen_(chosen.entry);
}

// A menu of the bar has closed. While it was open its grab kept the key events from the
// window, so whether Alt is still held is asked of the keyboard.
void MenuBar::on_deactivate(GtkMenuShell*, gpointer self) {
  auto& bar = *static_cast<MenuBar*>(self);
  if (!alt_held(bar.bar_.get())) {
    gtk_widget_hide(bar.bar_.get());
  }
}

}  // namespace vornake::platform::gtk
