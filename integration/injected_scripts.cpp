#include "integration/injected_scripts.h"

#include "integration/bridge_names.h"
#include "integration/injected_script_sources.h"
#include "support/replace_all.h"

namespace vornake::integration {

std::string injected_script(std::string_view bridge_key) {
  std::string script(strict_directive);
  script.push_back('\n');
  for (const std::string_view part : generated::injected_script_sources) {
    script.append(part);
    script.push_back('\n');
  }
  support::replace_all(script, bridge_names::key_placeholder, bridge_key);
  return script;
}

}  // namespace vornake::integration
