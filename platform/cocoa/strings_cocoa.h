// Text between the portable code's UTF-8 strings and Foundation's, and script values as text.
// Both directions are total: Foundation's own conversions return NULL or nil for what they
// cannot convert (a lone surrogate from a page, bytes that are not UTF-8), and stop at a NUL;
// here what cannot be converted becomes U+FFFD and nothing is cut short.
#pragma once

#import <Foundation/Foundation.h>

#include <string>
#include <string_view>
#include <vector>

#include "url/utf8.h"

namespace vornake::platform::cocoa {

inline NSString* ns_string(std::string_view text) {
  const std::string valid = url::utf8::well_formed(text);
  NSString* converted = [[NSString alloc] initWithBytes:valid.data()
                                                 length:valid.size()
                                               encoding:NSUTF8StringEncoding];
  return converted != nil ? converted : @"";
}

inline std::string utf8(NSString* text) {
  if (text == nil) return {};
  // UTF-16 code units as the string holds them, unpaired surrogates and all.
  std::vector<unichar> units(text.length);
  [text getCharacters:units.data() range:NSMakeRange(0, units.size())];
  return url::utf8::from_utf16(std::u16string(units.begin(), units.end()));
}

// A script's value as JSON text; "null" for none or for a value JSON cannot hold.
inline std::string json_text(id value) {
  if (value == nil || ![NSJSONSerialization isValidJSONObject:@[ value ]]) return "null";
  NSData* json = [NSJSONSerialization dataWithJSONObject:value
                                                 options:NSJSONWritingFragmentsAllowed
                                                   error:nullptr];
  if (json == nil) return "null";
  return url::utf8::well_formed(
      std::string_view(static_cast<const char*>(json.bytes), json.length));
}

}  // namespace vornake::platform::cocoa
