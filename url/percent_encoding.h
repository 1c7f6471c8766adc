// Percent-encoding and -decoding, with the percent-encode sets of the URL Standard as
// constexpr byte tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "url/byte_table.h"

namespace vornake::url {

// Which bytes a percent-encode set encodes, and, for the parser's states, which bytes end
// the run of input being encoded (a path segment ends at "/", a query at "#"). One table
// lookup per byte says whether to copy it, encode it or end the run, so a state copies its
// run in one pass.
class PercentEncodeSet {
 public:
  enum class Action : std::uint8_t { copy, encode, end_run };

  constexpr Action action(char byte) const { return actions_[static_cast<unsigned char>(byte)]; }

  // The length of the longest prefix of `text` that the set copies as it stands.
  constexpr std::size_t copied_prefix_length(std::string_view text) const {
    return find_first_marked(text, actions_);
  }

  // The set that also encodes the bytes of `extra`.
  constexpr PercentEncodeSet with(std::string_view extra) const {
    return marked(extra, Action::encode);
  }

  // The same set, whose runs end at the bytes of `delimiters` (which are then not encoded).
  constexpr PercentEncodeSet ending_at(std::string_view delimiters) const {
    return marked(delimiters, Action::end_run);
  }

  // The C0 control percent-encode set: C0 controls and every byte above 0x7E.
  static constexpr PercentEncodeSet c0_control() {
    PercentEncodeSet set;
    for (std::size_t byte = 0; byte < set.actions_.size(); ++byte) {
      if (byte < 0x20 || byte > 0x7E) set.actions_[byte] = Action::encode;
    }
    return set;
  }

 private:
  constexpr PercentEncodeSet marked(std::string_view bytes, Action action) const {
    PercentEncodeSet result = *this;
    for (char c : bytes) result.actions_[static_cast<unsigned char>(c)] = action;
    return result;
  }

  std::array<Action, 256> actions_{};
};

inline constexpr PercentEncodeSet c0_control_set = PercentEncodeSet::c0_control();
inline constexpr PercentEncodeSet fragment_set = c0_control_set.with(" \"<>`");
inline constexpr PercentEncodeSet query_set = c0_control_set.with(" \"#<>");
inline constexpr PercentEncodeSet special_query_set = query_set.with("'");
inline constexpr PercentEncodeSet path_set = query_set.with("?^`{}");
inline constexpr PercentEncodeSet userinfo_set = path_set.with("/:;=@[\\]|");

// Appends `input` to `out` up to the first byte that ends a run of `set` (or the whole input
// when none does), UTF-8 percent-encoding every code point that `set` encodes, and returns
// how many bytes of `input` it took. Ill-formed UTF-8 is encoded as U+FFFD (%EF%BF%BD), one
// per maximal ill-formed subsequence, as a UTF-8 decode of the input would have produced.
std::size_t append_percent_encoded(std::string& out, std::string_view input,
                                   const PercentEncodeSet& set);

// Percent-decodes `input` into bytes: "%" and two hex digits become one byte; every other
// byte, including a "%" not followed by two hex digits, is kept.
std::string percent_decode(std::string_view input);

}  // namespace vornake::url
