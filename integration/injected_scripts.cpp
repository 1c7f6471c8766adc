#include "integration/injected_scripts.h"

#include "integration/bridge_names.h"
#include "integration/injected_script_sources.h"
#include "support/replace_all.h"

namespace vornake::integration {

std::vector<std::string> injected_scripts(std::string_view bridge_key) {
  const std::string_view placeholder = bridge_names::key_placeholder;
  std::vector<std::string> scripts;
  scripts.reserve(generated::injected_script_sources.size());
  for (const std::string_view source : generated::injected_script_sources) {
    std::string script(source);
    support::replace_all(script, placeholder, bridge_key);
    scripts.push_back(std::move(script));
  }
  return scripts;
}

}  // namespace vornake::integration
