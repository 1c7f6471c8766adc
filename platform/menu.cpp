#include "platform/menu.h"

#include <algorithm>

namespace vornake::platform {

const Submenu* MenuModel::find(std::string_view identifier) const {
  const auto found = std::ranges::find(submenus, identifier, &Submenu::identifier);
  return found == submenus.end() ? nullptr : &*found;
}

}  // namespace vornake::platform
