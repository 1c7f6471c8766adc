// A custom-scheme response's headers as a backend that keys them by name must send them: one
// content type, and one field per name whatever the case of its spellings.
#include <gtest/gtest.h>

#include <vector>

#include "platform/custom_scheme.h"

namespace vornake::platform {
namespace {

TEST(SchemeResponse, HeadersBecomeOneFieldPerNameWhateverTheirCase) {
  struct Case {
    const char* what;
    std::vector<HttpHeader> given;
    std::vector<HttpHeader> fields;
  };
  const Case cases[] = {
      {"none: the default content type", {}, {{"Content-Type", "application/octet-stream"}}},
      {"a content type spelt in lower case replaces the default, not beside it",
       {{"content-type", "application/json"}},
       {{"Content-Type", "application/json"}}},
      {"of two content types the last counts",
       {{"Content-Type", "text/plain"}, {"CONTENT-TYPE", "application/json"}},
       {{"Content-Type", "application/json"}}},
      {"other names keep their first spelling and join their values in order",
       {{"Vornake-Status", "ok"},
        {"Access-Control-Allow-Origin", "*"},
        {"vornake-status", "again"}},
       {{"Content-Type", "application/octet-stream"},
        {"Vornake-Status", "ok, again"},
        {"Access-Control-Allow-Origin", "*"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SchemeResponse response{.headers = c.given};
    EXPECT_EQ(response_header_fields(response), c.fields);
    EXPECT_EQ(response_content_type(response), c.fields.front().value);
  }
}

}  // namespace
}  // namespace vornake::platform
