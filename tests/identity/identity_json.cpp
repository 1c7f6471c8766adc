// Prints the identity record's identity fields as JSON on standard output, for the tests of
// the files that carry the identity outside the executable.
#include <iostream>
#include <nlohmann/json.hpp>

#include "identity/identity.h"

int main() {
  const auto identity = vornake::identity::IdentityRecord::build();
  if (!identity) {
    std::cerr << "identity record: " << identity.error() << "\n";
    return 1;
  }
  nlohmann::json icon_list = nlohmann::json::array();
  for (const auto entry : identity->icon_list()) icon_list.push_back(entry);
  const nlohmann::json record = {
      {"product_name", identity->product_name()},
      {"version_text", identity->version_text()},
      {"version", identity->version().to_string()},
      {"identifier", identity->identifier()},
      {"description", identity->description()},
      {"package_name", identity->package_name()},
      {"authors", identity->authors()},
      {"icon_list", icon_list},
  };
  std::cout << record.dump(2) << "\n";
  return 0;
}
