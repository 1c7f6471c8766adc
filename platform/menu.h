// The application menu as the backends read it.
#pragma once

namespace vornake::platform {

// The menu bar's model: its submenus, entries, key equivalents and native actions. Defined
// with the default menu; a backend renders it as its platform's menu bar.
struct MenuModel;

}  // namespace vornake::platform
