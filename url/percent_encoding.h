// Percent-encoding and -decoding, with the percent-encode sets of the URL Standard as
// constexpr byte tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

  // The length of the longest prefix of `text` that the set copies as it stands. Long runs,
  // such as a query of many parameters, go sixteen bytes at a time: a block is copied whole
  // when none of its bytes is below 0x20, above 0x7E or one of the set's printable marks.
  std::size_t copied_prefix_length(std::string_view text) const {
    // A vector of sixteen bytes, a GCC and Clang extension that becomes SSE2 on x86-64 and
    // NEON on ARM64.
    using Block = unsigned char __attribute__((vector_size(16)));
    if (!scans_blocks_) return find_first_marked(text, actions_);
    std::size_t length = 0;
    for (; length + sizeof(Block) <= text.size(); length += sizeof(Block)) {
      Block bytes;
      std::memcpy(&bytes, text.data() + length, sizeof bytes);
      auto marked = (bytes < 0x20) | (bytes > 0x7E);
      for (const auto& row : block_marks_) {
        Block mark;
        std::memcpy(&mark, row.data(), sizeof mark);
        marked |= bytes == mark;
      }
      std::uint64_t halves[2];
      std::memcpy(halves, &marked, sizeof halves);
      if ((halves[0] | halves[1]) != 0) break;
    }
    return find_first_marked_near(text, length, actions_);
  }

  // The set that also encodes the bytes of `extra`.
  constexpr PercentEncodeSet with(std::string_view extra) const {
    return marked(extra, Action::encode);
  }

  // The same set, whose runs end at the bytes of `delimiters` (which are then not encoded).
  constexpr PercentEncodeSet ending_at(std::string_view delimiters) const {
    return marked(delimiters, Action::end_run);
  }

  // The C0 control percent-encode set: C0 controls and every byte above 0x7E. Every other
  // set is made from it, so every set encodes those bytes.
  static constexpr PercentEncodeSet c0_control() {
    PercentEncodeSet set;
    for (std::size_t byte = 0; byte < set.actions_.size(); ++byte) {
      if (byte < 0x20 || byte > 0x7E) set.actions_[byte] = Action::encode;
    }
    return set;
  }

 private:
  // The printable bytes (0x20 to 0x7E) that the set does not copy, each repeated sixteen
  // times, so that copied_prefix_length() compares sixteen bytes of text with each of them at
  // once. Unused rows hold 0x00, which every set encodes anyway. A set that does not copy
  // more printable bytes than there are rows (a path's) is scanned through its table alone.
  static constexpr std::size_t block_rows = 6;

  PercentEncodeSet() = default;

  constexpr PercentEncodeSet marked(std::string_view bytes, Action action) const {
    PercentEncodeSet result = *this;
    for (char c : bytes) result.actions_[static_cast<unsigned char>(c)] = action;
    result.block_marks_ = {};
    std::size_t marks = 0;
    for (unsigned byte = 0x20; byte <= 0x7E; ++byte) {
      if (result.actions_[byte] == Action::copy) continue;
      if (marks < block_rows) result.block_marks_[marks].fill(static_cast<char>(byte));
      ++marks;
    }
    result.scans_blocks_ = marks <= block_rows;
    return result;
  }

  std::array<Action, 256> actions_{};
  std::array<std::array<char, 16>, block_rows> block_marks_{};
  bool scans_blocks_ = true;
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
