// Every case of the web-platform-tests URL data, through the parser and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <expected>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/url/testdata.h"
#include "tools/url/fields.h"
#include "url/url.h"

namespace vornake::url {
namespace {

using testdata::Case;
using testdata::parse_exact;

// Cases whose expectation follows a newer Unicode version than the system ICU knows (ICU 72,
// Unicode 15.0): input → why. They are skipped, and each listed input must be in the data.
std::map<std::string, std::string_view> newer_unicode_cases() { return {}; }

std::string json_string(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string name_of(const Case& test) {
  return "input " + json_string(test.input) + " base " +
         (test.base ? json_string(*test.base) : "null");
}

// The case's base URL, or nullopt when it has none; the error says how its parse failed.
std::expected<std::optional<Url>, std::string> base_of(const Case& test) {
  if (!test.base) return std::nullopt;
  auto base = parse_exact(*test.base);
  if (!base) return std::unexpected("base fails: " + std::string(describe(base.error())));
  return std::move(*base);
}

// `url`'s getters as a record of the data's format.
nlohmann::json record_of(const Url& url) {
  nlohmann::json record = nlohmann::json::object();
  for (const auto& field : fields()) record[std::string(field.name)] = field.get(url);
  return record;
}

// Each getter of `url` that differs from its value in `expected` (getters it lacks are not
// compared), as "field expected "..." actual "..."" items separated by "; ".
std::string differences(const Url& url, const nlohmann::json& expected) {
  std::string found;
  for (const auto& field : fields()) {
    const auto want = expected.find(std::string(field.name));
    if (want == expected.end()) continue;
    const std::string actual = field.get(url);
    if (actual != want->get<std::string>()) {
      if (!found.empty()) found += "; ";
      found += std::string(field.name) + " expected " + json_string(want->get<std::string>()) +
               " actual " + json_string(actual);
    }
  }
  return found;
}

class Conformance : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto file = testdata::location();
    if (!std::filesystem::exists(file)) {
      GTEST_SKIP() << "no URL test data at " << file << " (../shared/wpt/urltestdata.json)";
    }
    auto loaded = testdata::load(file);
    ASSERT_TRUE(loaded) << loaded.error();
    cases_ = std::move(*loaded);
  }

  // Runs `check` (returning what is wrong, or "" when all is well) on every case not skipped
  // for the Unicode version, and expects every case to pass, with one line per case that
  // does not.
  template <typename Check>
  void expect_every_case(Check check) {
    const auto skipped = newer_unicode_cases();
    for (const auto& [input, why] : skipped) {
      EXPECT_TRUE(
          std::ranges::any_of(cases_, [&](const Case& test) { return test.input == input; }))
          << "listed as needing a newer Unicode version but not in the data: "
          << json_string(input);
    }
    std::string report;
    std::size_t failed = 0;
    std::size_t checked = 0;
    for (const auto& test : cases_) {
      if (const auto skip = skipped.find(test.input); skip != skipped.end()) {
        std::cout << "skipped " << name_of(test) << ": " << skip->second << '\n';
        continue;
      }
      ++checked;
      if (const std::string wrong = check(test); !wrong.empty()) {
        ++failed;
        report += name_of(test) + ": " + wrong + '\n';
      }
    }
    EXPECT_EQ(failed, 0U) << failed << " of " << checked << " cases fail:\n" << report;
  }

  std::vector<Case> cases_;
};

TEST_F(Conformance, EveryCaseParsesAsExpected) {
  expect_every_case([](const Case& test) -> std::string {
    const auto base = base_of(test);
    if (!base) return base.error();
    const auto url = parse_exact(test.input, *base ? &**base : nullptr);
    if (test.failure) return url ? "expected failure, parsed as " + json_string(url->href()) : "";
    if (!url) return "expected success, failed: " + std::string(describe(url.error()));
    return differences(*url, test.expected);
  });
}

TEST_F(Conformance, HrefParsesBackToTheSameUrl) {
  expect_every_case([](const Case& test) -> std::string {
    const auto base = base_of(test);
    if (test.failure || !base) return "";
    const auto url = parse_exact(test.input, *base ? &**base : nullptr);
    if (!url) return "";  // EveryCaseParsesAsExpected reports it
    const auto again = parse_exact(url->href());
    if (!again) {
      return "href " + json_string(url->href()) + " fails: " + std::string(describe(again.error()));
    }
    return differences(*again, record_of(*url));
  });
}

}  // namespace
}  // namespace vornake::url
