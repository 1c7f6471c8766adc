// vornake-url: shows how the URL parser reads URLs. Reads one JSON request per line on
// standard input,
//   {"input": "...", "base": "..." or null, "pathname": "..."}
// ("base" and "pathname" optional; "pathname" runs the pathname setter after parsing) and
// writes one JSON line per request: the URL's getters, {"failure": true, "error": "..."} when
// parsing fails, or {"error": "..."} when the request itself is malformed. Blank lines are
// skipped; each answer is flushed as soon as it is written.
#include <expected>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "tools/url/fields.h"
#include "url/url.h"

namespace {

using vornake::url::Url;
using Json = nlohmann::ordered_json;

std::string malformed(std::string_view why) { return Json{{"error", why}}.dump(); }

std::string failure(std::string_view why) { return Json{{"failure", true}, {"error", why}}.dump(); }

// The string member `key` of `request`; nullopt when it is absent or null.
std::expected<std::optional<std::string>, std::string> optional_string(const Json& request,
                                                                       const std::string& key) {
  const auto member = request.find(key);
  if (member == request.end() || member->is_null()) return std::nullopt;
  if (!member->is_string()) return std::unexpected('"' + key + "\" must be a string or null");
  return member->get<std::string>();
}

// The answer to one request line, or nullopt for a blank line.
std::optional<std::string> answer(std::string_view line) {
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return std::nullopt;

  const Json request = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded()) return malformed("request is not valid JSON");
  if (!request.is_object()) return malformed("request is not a JSON object");
  const auto input = request.find("input");
  if (input == request.end() || !input->is_string()) return malformed("\"input\" must be a string");
  const auto base_text = optional_string(request, "base");
  if (!base_text) return malformed(base_text.error());
  const auto pathname = optional_string(request, "pathname");
  if (!pathname) return malformed(pathname.error());

  std::optional<Url> base;
  if (*base_text) {
    auto parsed = Url::parse(**base_text);
    if (!parsed) return failure("invalid base: " + std::string(describe(parsed.error())));
    base = std::move(*parsed);
  }
  auto url = Url::parse(input->get_ref<const std::string&>(), base ? &*base : nullptr);
  if (!url) return failure(describe(url.error()));
  if (*pathname) url->set_pathname(**pathname);

  Json getters = Json::object();
  for (const auto& field : vornake::url::fields()) getters[field.name] = field.get(*url);
  return getters.dump();
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (const auto response = answer(line)) std::cout << *response << '\n' << std::flush;
  }
  return std::cout ? 0 : 1;
}
