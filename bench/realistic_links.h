// A corpus of links as people paste them into a chat: short links to well-known sites, long
// article and documentation paths with queries and fragments, searches with percent-encoded
// and raw non-ASCII text, international domain names, IP literals, credentials, signed CDN
// links with dozens of parameters, and a few relative links against the app's page. Made
// deterministically, so every run and every machine measures the same links.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vornake::bench {

struct Link {
  std::string text;
  std::optional<std::string> base;  // the page a relative link is resolved against
};

std::vector<Link> realistic_links();

}  // namespace vornake::bench
