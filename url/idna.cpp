#include "url/idna.h"

#include <unicode/uidna.h>

#include <cstdint>
#include <limits>

namespace vornake::url {

namespace {

// Errors ICU always reports but ToASCII records only when VerifyDnsLength (label and name
// lengths) or CheckHyphens (hyphen placement) is on.
constexpr std::uint32_t errors_of_unchecked_rules =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// Null when ICU cannot create it; every conversion then fails.
const UIDNA* open_uts46() {
  UErrorCode status = U_ZERO_ERROR;
  UIDNA* const idna = uidna_openUTS46(
      UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status);
  return U_SUCCESS(status) ? idna : nullptr;
}

}  // namespace

std::expected<void, ParseError> append_uts46_to_ascii(std::string& out, std::string_view domain) {
  constexpr auto failure = std::unexpected(ParseError::invalid_international_domain_name);
  constexpr std::size_t int32_max = std::numeric_limits<std::int32_t>::max();
  // ICU's UTS #46 object is immutable once opened and safe to share between threads.
  static const UIDNA* const idna = open_uts46();
  if (idna == nullptr || domain.size() > int32_max / 4) return failure;

  const std::size_t begin = out.size();
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  UErrorCode status = U_ZERO_ERROR;
  const auto convert_into = [&](std::size_t capacity) {
    out.resize(begin + capacity);
    info = UIDNA_INFO_INITIALIZER;
    status = U_ZERO_ERROR;
    return uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<std::int32_t>(domain.size()),
                                  out.data() + begin, static_cast<std::int32_t>(capacity), &info,
                                  &status);
  };
  // Punycode seldom doubles a name's length; when it does, ICU reports the length it needs.
  std::int32_t length = convert_into(2 * domain.size() + 16);
  if (status == U_BUFFER_OVERFLOW_ERROR) length = convert_into(static_cast<std::size_t>(length));

  if (U_FAILURE(status) || (info.errors & ~errors_of_unchecked_rules) != 0) {
    out.resize(begin);
    return failure;
  }
  out.resize(begin + static_cast<std::size_t>(length));
  return {};
}

}  // namespace vornake::url
