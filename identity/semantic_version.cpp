// Semantic Versioning 2.0.0: "MAJOR.MINOR.PATCH", then optionally "-" and dot-separated
// pre-release identifiers, then optionally "+" and dot-separated build identifiers.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "identity/identity.h"

namespace vornake::identity {
namespace {

using Error = std::unexpected<std::string>;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool is_numeric(std::string_view text) { return std::ranges::all_of(text, is_digit); }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A numeric part: decimal digits without a leading zero ("0" alone is fine), within 64 bits.
std::expected<std::uint64_t, std::string> parse_number(std::string_view text) {
  if (text.empty() || !is_numeric(text)) return Error(quoted(text) + " is not a number");
  if (text.size() > 1 && text.front() == '0') {
    return Error(quoted(text) + " has a leading zero");
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return Error(quoted(text) + " does not fit in 64 bits");
  return value;
}

// Checks dot-separated identifiers: each non-empty, of [0-9A-Za-z-]; when `numeric_rule`,
// an all-digit identifier must not have a leading zero (pre-release; build allows it).
std::expected<void, std::string> check_identifiers(std::string_view text, bool numeric_rule) {
  for (std::string_view rest = text;;) {
    const auto dot = rest.find('.');
    const auto identifier = rest.substr(0, dot);
    if (identifier.empty()) return Error("empty identifier in " + quoted(text));
    if (!std::ranges::all_of(identifier, is_identifier_char)) {
      return Error(quoted(identifier) + " has a character other than [0-9A-Za-z-]");
    }
    if (numeric_rule && identifier.size() > 1 && identifier.front() == '0' &&
        is_numeric(identifier)) {
      return Error(quoted(identifier) + " has a leading zero");
    }
    if (dot == std::string_view::npos) return {};
    rest.remove_prefix(dot + 1);
  }
}

}  // namespace

std::expected<SemanticVersion, std::string> SemanticVersion::parse(std::string_view text) {
  SemanticVersion version;
  std::string_view rest = text;

  // "+" starts the build part, which runs to the end; "-" starts the pre-release part, which
  // runs to "+". Neither character can occur in the three numbers.
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    const auto build = rest.substr(plus + 1);
    if (auto checked = check_identifiers(build, false); !checked) return Error(checked.error());
    version.build = build;
    rest = rest.substr(0, plus);
  }
  if (const auto minus = rest.find('-'); minus != std::string_view::npos) {
    const auto pre_release = rest.substr(minus + 1);
    if (auto checked = check_identifiers(pre_release, true); !checked) {
      return Error(checked.error());
    }
    version.pre_release = pre_release;
    rest = rest.substr(0, minus);
  }

  std::uint64_t* const parts[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    const bool last = i + 1 == std::size(parts);
    const auto dot = rest.find('.');
    if (last != (dot == std::string_view::npos)) {
      return Error(quoted(text) + " is not MAJOR.MINOR.PATCH");
    }
    const auto number = parse_number(rest.substr(0, dot));
    if (!number) return Error(number.error());
    *parts[i] = *number;
    rest = last ? std::string_view{} : rest.substr(dot + 1);
  }
  return version;
}

std::string SemanticVersion::to_string() const {
  std::string text =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) text += "-" + pre_release;
  if (!build.empty()) text += "+" + build;
  return text;
}

}  // namespace vornake::identity
