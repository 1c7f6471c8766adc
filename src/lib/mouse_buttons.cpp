#include "src/lib/mouse_buttons.h"

namespace vornake {

platform::MouseButtonDecision answer_mouse_button(const platform::MouseButtonEvent&,
                                                  platform::WebView&) {
  return platform::MouseButtonDecision::pass;
}

}  // namespace vornake
