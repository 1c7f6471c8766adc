#include "integration/bridge_key_check.h"

namespace vornake::integration {

bool matches_bridge_key(std::string_view sent, std::string_view key) {
  // Every byte of the key is compared whatever the sent text holds; missing bytes of a short
  // text compare as zero. The accumulator is volatile so that the compiler cannot stop the
  // loop at the first difference.
  volatile unsigned char difference = sent.size() == key.size() ? 0 : 1;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const unsigned char sent_byte = i < sent.size() ? static_cast<unsigned char>(sent[i]) : 0;
    difference = difference | (sent_byte ^ static_cast<unsigned char>(key[i]));
  }
  return difference == 0;
}

}  // namespace vornake::integration
