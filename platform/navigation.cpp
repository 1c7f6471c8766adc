#include "platform/navigation.h"

namespace vornake::platform {

bool allow_navigation(const NavigationHandlers& handlers, std::string_view url_text) {
  const auto url = url::Url::parse(url_text);
  if (!url || !handlers.navigation) return true;
  return handlers.navigation(*url);
}

void deny_new_window(const NavigationHandlers& handlers, std::string_view url_text) {
  const auto url = url::Url::parse(url_text);
  if (url && handlers.new_window) handlers.new_window(*url);
}

}  // namespace vornake::platform
