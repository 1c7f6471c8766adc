// Percent-encoding and -decoding, with the percent-encode sets of the URL Standard as
// constexpr byte tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vornake::url {

// Which ASCII bytes a percent-encode set encodes. Every byte above 0x7E is in every set,
// so only the ASCII half is stored.
class PercentEncodeSet {
 public:
  constexpr bool contains(unsigned char byte) const { return byte > 0x7E || in_ascii_[byte]; }

  // The set that adds `extra` to this one.
  constexpr PercentEncodeSet with(std::string_view extra) const {
    PercentEncodeSet result = *this;
    for (char c : extra) result.in_ascii_[static_cast<unsigned char>(c)] = true;
    return result;
  }

  static constexpr PercentEncodeSet c0_control() {
    PercentEncodeSet set;
    for (int byte = 0; byte < 0x20; ++byte) set.in_ascii_[byte] = true;
    return set;
  }

 private:
  std::array<bool, 0x7F> in_ascii_{};
};

inline constexpr PercentEncodeSet c0_control_set = PercentEncodeSet::c0_control();
inline constexpr PercentEncodeSet fragment_set = c0_control_set.with(" \"<>`");
inline constexpr PercentEncodeSet query_set = c0_control_set.with(" \"#<>");
inline constexpr PercentEncodeSet special_query_set = query_set.with("'");
inline constexpr PercentEncodeSet path_set = query_set.with("?^`{}");
inline constexpr PercentEncodeSet userinfo_set = path_set.with("/:;=@[\\]|");

// Appends `input` to `out`, UTF-8 percent-encoding every code point in `set`. Ill-formed
// UTF-8 is encoded as U+FFFD (%EF%BF%BD), one per maximal ill-formed subsequence, as a
// UTF-8 decode of the input would have produced.
void append_percent_encoded(std::string& out, std::string_view input, const PercentEncodeSet& set);

// Percent-decodes `input` into bytes: "%" and two hex digits become one byte; every other
// byte, including a "%" not followed by two hex digits, is kept.
std::string percent_decode(std::string_view input);

}  // namespace vornake::url
