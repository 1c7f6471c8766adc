// UTS #46 ToASCII (IDNA Compatibility Processing) as the URL Standard's domain parser runs
// it on a domain that is not ASCII.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "url/url.h"

namespace vornake::url {

// Appends ToASCII of `domain` (well-formed UTF-8) with CheckHyphens, UseSTD3ASCIIRules and
// VerifyDnsLength off, CheckBidi and CheckJoiners on, non-transitional. Fails with
// invalid_international_domain_name, leaving `out` as it was, when ToASCII records an error.
std::expected<void, ParseError> append_uts46_to_ascii(std::string& out, std::string_view domain);

}  // namespace vornake::url
