#include "url/ipv6.h"

#include <charconv>
#include <optional>
#include <utility>

#include "url/ascii.h"

namespace vornake::url {

namespace {

constexpr int end_of_input = -1;

}  // namespace

std::expected<Ipv6Address, ParseError> parse_ipv6(std::string_view input) {
  constexpr auto failure = std::unexpected(ParseError::invalid_ipv6_address);
  // The byte at `index`, or end_of_input past the end, so that reads never leave `input`.
  const auto at = [input](std::size_t index) -> int {
    return index < input.size() ? static_cast<unsigned char>(input[index]) : end_of_input;
  };

  Ipv6Address address{};
  std::size_t piece_index = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;

  if (at(0) == ':') {
    if (at(1) != ':') return failure;
    pointer = 2;
    compress = ++piece_index;
  }

  while (at(pointer) != end_of_input) {
    if (piece_index == address.size()) return failure;
    if (at(pointer) == ':') {
      if (compress) return failure;
      ++pointer;
      compress = ++piece_index;
      continue;
    }

    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && is_ascii_hex_digit(at(pointer))) {
      value = value * 0x10 + static_cast<unsigned>(ascii_hex_digit_value(at(pointer)));
      ++pointer;
      ++length;
    }

    if (at(pointer) == '.') {
      // The hex digits just read start a dotted IPv4 address filling the last two pieces.
      if (length == 0) return failure;
      pointer -= length;
      if (piece_index > 6) return failure;
      int numbers_seen = 0;
      while (at(pointer) != end_of_input) {
        if (numbers_seen > 0) {
          if (at(pointer) != '.' || numbers_seen >= 4) return failure;
          ++pointer;
        }
        if (!is_ascii_digit(at(pointer))) return failure;
        // A number may not have a leading zero.
        if (at(pointer) == '0' && is_ascii_digit(at(pointer + 1))) return failure;
        unsigned ipv4_piece = 0;
        while (is_ascii_digit(at(pointer))) {
          ipv4_piece = ipv4_piece * 10 + static_cast<unsigned>(at(pointer) - '0');
          if (ipv4_piece > 255) return failure;
          ++pointer;
        }
        address[piece_index] =
            static_cast<std::uint16_t>(address[piece_index] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return failure;
      break;
    }

    if (at(pointer) == ':') {
      ++pointer;
      if (at(pointer) == end_of_input) return failure;
    } else if (at(pointer) != end_of_input) {
      return failure;
    }
    address[piece_index++] = static_cast<std::uint16_t>(value);
  }

  if (compress) {
    // Move the pieces read after "::" to the end, leaving zeros in the gap.
    std::size_t swaps = piece_index - *compress;
    piece_index = address.size() - 1;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[*compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != address.size()) {
    return failure;
  }
  return address;
}

void append_ipv6(std::string& out, const Ipv6Address& address) {
  std::size_t compress = address.size();
  std::size_t compressed_length = 1;
  for (std::size_t begin = 0; begin < address.size();) {
    std::size_t end = begin;
    while (end < address.size() && address[end] == 0) ++end;
    if (end - begin > compressed_length) {
      compress = begin;
      compressed_length = end - begin;
    }
    begin = end == begin ? end + 1 : end;
  }

  for (std::size_t index = 0; index < address.size(); ++index) {
    if (index == compress) {
      // The ":" after the previous piece is already written, except at the start.
      out.append(index == 0 ? "::" : ":");
      index += compressed_length - 1;
      continue;
    }
    std::array<char, 4> digits{};
    const auto stop = std::to_chars(digits.begin(), digits.end(), address[index], 16).ptr;
    out.append(digits.begin(), stop);
    if (index + 1 != address.size()) out.push_back(':');
  }
}

}  // namespace vornake::url
