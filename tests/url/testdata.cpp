#include "tests/url/testdata.h"

#include <algorithm>
#include <fstream>
#include <memory>

namespace vornake::url::testdata {

std::filesystem::path location() { return VORNAKE_URLTESTDATA; }

std::expected<std::vector<Case>, std::string> load(const std::filesystem::path& file) {
  std::ifstream stream(file);
  if (!stream) return std::unexpected("cannot open " + file.string());
  const auto document = nlohmann::json::parse(stream, nullptr, /*allow_exceptions=*/false);
  if (!document.is_array()) return std::unexpected(file.string() + " is not a JSON array");

  std::vector<Case> cases;
  for (const auto& item : document) {
    if (!item.is_object()) continue;  // comments
    if (!item.contains("input") || !item["input"].is_string()) {
      return std::unexpected(file.string() + ": a case without a string input: " + item.dump());
    }
    Case entry{.input = item["input"].get<std::string>(),
               .base = std::nullopt,
               .failure = item.value("failure", false),
               .expected = item};
    if (item.contains("base") && item["base"].is_string())
      entry.base = item["base"].get<std::string>();
    cases.push_back(std::move(entry));
  }
  return cases;
}

std::expected<Url, ParseError> parse_exact(std::string_view input, const Url* base) {
  const auto bytes = std::make_unique_for_overwrite<char[]>(input.size());
  std::ranges::copy(input, bytes.get());
  return Url::parse(std::string_view(bytes.get(), input.size()), base);
}

}  // namespace vornake::url::testdata
