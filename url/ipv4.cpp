#include "url/ipv4.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "url/ascii.h"

namespace vornake::url {

namespace {

// Every value above the largest address reads as this one, which is too big for any part.
constexpr std::uint64_t too_big = std::uint64_t{1} << 32;

// The URL Standard's IPv4 number parser, without its validation flag.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  int radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    radix = 16;
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == '0') {
    radix = 8;
    part.remove_prefix(1);
  }
  if (part.empty()) return 0;
  std::uint64_t value = 0;
  const char* const end = part.data() + part.size();
  const auto [stop, error] = std::from_chars(part.data(), end, value, radix);
  if (stop != end || error == std::errc::invalid_argument) return std::nullopt;
  if (error == std::errc::result_out_of_range) return too_big;
  return std::min(value, too_big);
}

}  // namespace

bool ends_in_a_number(std::string_view domain) {
  if (domain.ends_with('.')) domain.remove_suffix(1);
  const std::string_view last = domain.substr(domain.rfind('.') + 1);
  // Every number, decimal, octal or hexadecimal ("0x"), starts with a digit; most domains'
  // last label does not.
  if (last.empty() || !is_ascii_digit(last.front())) return false;
  const bool all_digits = std::ranges::all_of(last, is_ascii_digit);
  return all_digits || parse_ipv4_number(last).has_value();
}

std::expected<std::uint32_t, ParseError> parse_ipv4(std::string_view input) {
  constexpr auto failure = std::unexpected(ParseError::invalid_ipv4_address);
  if (input.size() > 1 && input.ends_with('.')) input.remove_suffix(1);

  std::array<std::uint64_t, 4> numbers{};
  std::size_t count = 0;
  for (std::size_t begin = 0;;) {
    const std::size_t dot = input.find('.', begin);
    if (count == numbers.size()) return failure;
    const auto number = parse_ipv4_number(input.substr(begin, dot - begin));
    if (!number) return failure;
    numbers[count++] = *number;
    if (dot == std::string_view::npos) break;
    begin = dot + 1;
  }

  const std::uint64_t last = numbers[count - 1];
  if (last >= std::uint64_t{1} << (8 * (5 - count))) return failure;
  std::uint64_t address = last;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return failure;
    address += numbers[i] << (8 * (3 - i));
  }
  return static_cast<std::uint32_t>(address);
}

void append_ipv4(std::string& out, std::uint32_t address) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    std::array<char, 3> digits{};
    const auto stop = std::to_chars(digits.begin(), digits.end(), (address >> shift) & 0xFF).ptr;
    out.append(digits.begin(), stop);
    if (shift != 0) out.push_back('.');
  }
}

}  // namespace vornake::url
