#include "platform/gtk/menu_bar.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/desktop_menu.h"
#include "platform/gtk/latin_keys.h"
#include "platform/gtk/menu_shortcuts.h"

namespace vornake::platform::gtk {

namespace {

bool is_alt(guint keyval) { return keyval == GDK_KEY_Alt_L || keyval == GDK_KEY_Alt_R; }

bool alt_held(GtkWidget* widget) {
  GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(widget));
  return (gdk_keymap_get_modifier_state(keymap) & GDK_MOD1_MASK) != 0;
}

// GTK's key for the menu bar: the setting gtk-menu-bar-accel, F10 unless the desktop has set
// another, or none (empty), which leaves the key to the page. An open menu closes on it.
bool is_menu_bar_key(GtkWidget* widget, const GdkEventKey& event) {
  gchar* setting = nullptr;
  g_object_get(gtk_widget_get_settings(widget), "gtk-menu-bar-accel", &setting, nullptr);
  const GCharPtr accelerator(setting);
  if (accelerator == nullptr || *accelerator == '\0') {
    return false;
  }
  guint keyval = 0;
  GdkModifierType modifiers{};
  gtk_accelerator_parse(accelerator.get(), &keyval, &modifiers);
  const unsigned mask = gtk_accelerator_get_default_mod_mask();
  return keyval != 0 && event.keyval == keyval && (event.state & mask) == (modifiers & mask);
}

// Alt alone of the modifiers that make shortcuts: Alt+Shift+F or Ctrl+Alt+F is no mnemonic.
bool only_alt_held(const GdkEventKey& event) {
  return (event.state & gtk_accelerator_get_default_mod_mask()) == GDK_MOD1_MASK;
}

// The title as a GTK mnemonic label: "_" before the mnemonic's letter, and each "_" of the
// title's own doubled so that it shows as itself.
std::string mnemonic_label(const std::string& title, std::optional<std::size_t> mnemonic) {
  std::string label;
  for (std::size_t at = 0; at < title.size(); ++at) {
    if (at == mnemonic || title[at] == '_') label += '_';
    label += title[at];
  }
  return label;
}

// A key the window gave the page before the menu opened, which WebKitGTK hands back to GTK
// once the page has answered it (quirks.h), reaches the open menu still addressed to the
// window itself; the menu's own keys come to the window of its grab, the bar's. It goes on to
// the window's focused widget, the web view, as it would have without the menu.
gboolean on_menu_key(GtkWidget* menu, GdkEventKey* event, gpointer) {
  GtkWidget* window = gtk_widget_get_toplevel(gtk_menu_get_attach_widget(GTK_MENU(menu)));
  if (!GTK_IS_WINDOW(window) || event->window != gtk_widget_get_window(window)) {
    return FALSE;
  }
  if (GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window))) {
    gtk_widget_event(focus, reinterpret_cast<GdkEvent*>(event));
  }
  return TRUE;
}

}  // namespace

MenuBar::MenuBar(const MenuModel& model, std::function<void(const MenuEntry&)> chosen)
    : bar_(take_ref(gtk_menu_bar_new())), chosen_(std::move(chosen)) {
  const auto mnemonics = desktop_mnemonics(model);
  for (std::size_t index = 0; index < model.submenus.size(); ++index) {
    const Submenu& submenu = model.submenus[index];
    GtkWidget* menu = gtk_menu_new();
    g_signal_connect(menu, "key-press-event", G_CALLBACK(on_menu_key), nullptr);
    g_signal_connect(menu, "key-release-event", G_CALLBACK(on_menu_key), nullptr);
    for (const MenuEntry& entry : desktop_entries(submenu)) {
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), item_for(entry));
    }
    // An empty submenu (Help) is still shown, as an empty menu. The mnemonic's letter shows
    // underlined while Alt is held.
    const std::optional<std::size_t> mnemonic = mnemonics[index];
    GtkWidget* title =
        gtk_menu_item_new_with_mnemonic(mnemonic_label(submenu.title, mnemonic).c_str());
    gtk_widget_set_sensitive(title, submenu.enabled);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar_.get()), title);
    const guint letter =
        mnemonic ? gdk_keyval_to_lower(static_cast<guchar>(submenu.title[*mnemonic])) : 0;
    titles_.push_back({letter, take_ref(title)});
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

bool MenuBar::key_pressed(const GdkEventKey& event) {
  if (is_alt(event.keyval)) {
    show();
    return false;
  }
  GtkWidget* title = title_opened_by(event);
  if (title == nullptr) {
    return false;
  }
  show();
  // What GTK does for a mnemonic of a menu bar: the bar takes the keyboard (a grab, the page
  // keeping its focus for when the menu closes), the title's menu pops up and its first entry
  // is selected.
  gtk_widget_mnemonic_activate(title, FALSE);
  return true;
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

GtkWidget* MenuBar::title_opened_by(const GdkEventKey& event) const {
  const auto can_open = [](const Title& title) {
    return gtk_widget_is_sensitive(title.widget.get());
  };
  if (is_menu_bar_key(bar_.get(), event)) {
    const auto first = std::ranges::find_if(titles_, can_open);
    return first == titles_.end() ? nullptr : first->widget.get();
  }
  if (!only_alt_held(event)) {
    return nullptr;
  }
  // A mnemonic, like a shortcut, stays on its letter's key with a layout of another script.
  const guint letter = gdk_keyval_to_lower(
      is_latin(event.keyval) ? event.keyval : latin_keyval_of_other_script(event));
  const auto opened = std::ranges::find_if(titles_, [&](const Title& title) {
    return letter != 0 && title.mnemonic == letter && can_open(title);
  });
  return opened == titles_.end() ? nullptr : opened->widget.get();
}

// Laid out at once rather than at the next frame: a menu opened from the keyboard pops up
// under its title, which only has its place in the window once the bar is laid out.
void MenuBar::show() {
  if (gtk_widget_get_visible(bar_.get())) {
    return;
  }
  gtk_widget_show(bar_.get());
  GtkWidget* window = gtk_widget_get_toplevel(bar_.get());
  if (GTK_IS_WINDOW(window)) {
    gtk_container_check_resize(GTK_CONTAINER(window));
  }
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
