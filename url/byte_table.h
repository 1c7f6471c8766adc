// Byte tables for scanning URL text: one lookup per byte says whether a scan goes on.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vornake::url {

// From `index` on, skips whole blocks of `block` bytes of `text` whose entries in `table`
// are all zero, with one branch per block; returns where it stopped.
template <std::size_t block, typename Entry>
constexpr std::size_t skip_unmarked_blocks(std::string_view text, std::size_t index,
                                           const std::array<Entry, 256>& table) {
  for (; index + block <= text.size(); index += block) {
    unsigned marks = 0;
    for (std::size_t i = 0; i < block; ++i) {
      marks |= static_cast<unsigned>(table[static_cast<unsigned char>(text[index + i])]);
    }
    if (marks != 0) break;
  }
  return index;
}

// The index of the first byte of `text` from `index` on whose entry in `table` is not zero
// (true, or an enumerator other than the one whose value is 0), or the size of `text`, for
// a mark expected within a few bytes: it looks at blocks of four bytes, then byte by byte.
template <typename Entry>
constexpr std::size_t find_first_marked_near(std::string_view text, std::size_t index,
                                             const std::array<Entry, 256>& table) {
  index = skip_unmarked_blocks<4>(text, index, table);
  while (index < text.size() &&
         static_cast<unsigned>(table[static_cast<unsigned char>(text[index])]) == 0) {
    ++index;
  }
  return index;
}

// The index of the first byte of `text` whose entry in `table` is not zero, or the size of
// `text`. Most URL text goes on for a while, so it is looked at in blocks of sixteen bytes
// first.
template <typename Entry>
constexpr std::size_t find_first_marked(std::string_view text,
                                        const std::array<Entry, 256>& table) {
  return find_first_marked_near(text, skip_unmarked_blocks<16>(text, 0, table), table);
}

// A set of bytes as a table.
class ByteSet {
 public:
  constexpr explicit ByteSet(std::string_view bytes) { add(bytes); }

  constexpr bool contains(char c) const { return table_[static_cast<unsigned char>(c)]; }

  // The index of the first byte of `text` in the set, or the size of `text`.
  constexpr std::size_t find_first_in(std::string_view text) const {
    return find_first_marked(text, table_);
  }

  constexpr bool contains_any_of(std::string_view text) const {
    return find_first_in(text) != text.size();
  }

  // The set with the bytes of `extra` added.
  constexpr ByteSet with(std::string_view extra) const {
    ByteSet result = *this;
    result.add(extra);
    return result;
  }

  // The set with the bytes from `first` to `last` added.
  constexpr ByteSet with_range(unsigned char first, unsigned char last) const {
    ByteSet result = *this;
    for (unsigned byte = first; byte <= last; ++byte) result.table_[byte] = true;
    return result;
  }

 private:
  constexpr void add(std::string_view bytes) {
    for (char c : bytes) table_[static_cast<unsigned char>(c)] = true;
  }

  std::array<bool, 256> table_{};
};

}  // namespace vornake::url
