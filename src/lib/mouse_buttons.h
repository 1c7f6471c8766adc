// The mouse's back and forward buttons: a DOM mouse event for the page, then a step in its
// history unless the page cancelled it.
#pragma once

#include "platform/web_view.h"
#include "platform/web_view_handlers.h"

namespace vornake {

platform::MouseButtonDecision answer_mouse_button(const platform::MouseButtonEvent& event,
                                                  platform::WebView& web_view);

}  // namespace vornake
