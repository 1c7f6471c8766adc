#include "platform/gtk/latin_keys.h"

namespace vornake::platform::gtk {

namespace {

// XKB keeps at most four layouts at once.
constexpr gint layout_count = 4;

}  // namespace

bool is_latin(guint keyval) { return keyval < 0x100; }

guint latin_keyval_of_other_script(const GdkEventKey& event) {
  if (event.window == nullptr) {
    return 0;
  }
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event.window));
  for (gint layout = 0; layout < layout_count; ++layout) {
    guint keyval = 0;
    if (gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode,
                                            static_cast<GdkModifierType>(event.state), layout,
                                            &keyval, nullptr, nullptr, nullptr) &&
        is_latin(keyval)) {
      return keyval;
    }
  }
  return 0;
}

}  // namespace vornake::platform::gtk
