// Access to the web-platform-tests URL data (urltestdata.json, kept outside the repository)
// and a parse that lets AddressSanitizer see over-reads; for the URL tests and benchmark.
#pragma once

#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "url/url.h"

namespace vornake::url::testdata {

// One object of urltestdata.json.
struct Case {
  std::string input;
  std::optional<std::string> base;
  bool failure = false;
  nlohmann::json expected;  // the whole object: getter values by name when !failure
};

// Where this build expects the file.
std::filesystem::path location();

// Every object case of the file, in order; the error says why the file could not be read.
std::expected<std::vector<Case>, std::string> load(const std::filesystem::path& file);

// Url::parse on a heap copy of `input` of exactly its size, without a terminator, so that
// AddressSanitizer reports any read past the end of the input.
std::expected<Url, ParseError> parse_exact(std::string_view input, const Url* base = nullptr);

}  // namespace vornake::url::testdata
