// libFuzzer target for the URL parser. For arbitrary bytes, every URL the parser produces
// must parse back from its href to the same href and the same getters:
// - the bytes alone, and relative to a fixed base URL;
// - the bytes after the first, split at a point the first byte picks: the first part parsed
//   as a base and the second parsed against it, and the second part given to the pathname
//   setter of the first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string_view>

#include "tools/url/fields.h"
#include "url/url.h"

namespace {

using vornake::url::ParseError;
using vornake::url::Url;

void check(bool holds) {
  if (!holds) __builtin_trap();
}

// Url::parse on a heap copy of exactly `input`'s bytes, so that AddressSanitizer sees a read
// past the end of a part that is not the end of the fuzzer's buffer.
std::expected<Url, ParseError> parse_copy(std::string_view input, const Url* base = nullptr) {
  const auto bytes = std::make_unique_for_overwrite<char[]>(input.size());
  std::ranges::copy(input, bytes.get());
  return Url::parse(std::string_view(bytes.get(), input.size()), base);
}

void check_reparses(const Url& url) {
  const auto again = Url::parse(url.href());
  check(again.has_value());
  for (const auto& field : vornake::url::fields()) check(field.get(*again) == field.get(url));
  check(again->host_kind() == url.host_kind());
  check(again->has_opaque_path() == url.has_opaque_path());
}

void check_reparses(const std::expected<Url, ParseError>& url) {
  if (url) check_reparses(*url);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto fixed_base = Url::parse("https://user:pass@example.com:8080/a/b?c#d");
  check(fixed_base.has_value());

  check_reparses(Url::parse(bytes));
  check_reparses(Url::parse(bytes, &*fixed_base));

  if (size == 0) return 0;
  const std::string_view rest = bytes.substr(1);
  const std::size_t split = data[0] % (rest.size() + 1);
  const std::string_view first = rest.substr(0, split);
  const std::string_view second = rest.substr(split);
  auto base = parse_copy(first);
  if (!base) return 0;
  check_reparses(Url::parse(second, &*base));
  base->set_pathname(second);
  check_reparses(*base);
  return 0;
}
