#include "bench/realistic_links.h"

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace vornake::bench {

namespace {

using namespace std::string_view_literals;

constexpr std::array words = {
    "release"sv, "notes"sv,   "weekly"sv,    "planning"sv, "design"sv,  "review"sv,
    "mobile"sv,  "desktop"sv, "getting"sv,   "started"sv,  "how"sv,     "to"sv,
    "build"sv,   "a"sv,       "fast"sv,      "parser"sv,   "guide"sv,   "for"sv,
    "teams"sv,   "new"sv,     "features"sv,  "in"sv,       "version"sv, "summer"sv,
    "travel"sv,  "tips"sv,    "city"sv,      "council"sv,  "budget"sv,  "vote"sv,
    "recipe"sv,  "bread"sv,   "sourdough"sv, "starter"sv,  "game"sv,    "update"sv,
};
constexpr std::array people = {"alice"sv,   "bob"sv,   "carol"sv, "dmitri"sv, "eve-ops"sv,
                               "frank_j"sv, "grace"sv, "heidi"sv, "ivan"sv,   "judy"sv};
constexpr std::array organisations = {"vornake"sv, "kernel-team"sv, "open-tools"sv,
                                      "acme"sv,    "webperf"sv,     "data-lab"sv};
constexpr std::array repositories = {"desktop"sv, "url-parser"sv, "infra"sv,
                                     "website"sv, "docs"sv,       "mobile-app"sv};
constexpr std::array source_files = {"src/main.cpp"sv,
                                     "url/parser.cpp"sv,
                                     "README.md"sv,
                                     "lib/net/http_client.rs"sv,
                                     "packages/web/src/components/MessageList.tsx"sv,
                                     "docs/architecture/overview.md"sv};
constexpr std::array titles = {"Uniform_Resource_Locator"sv,
                               "Percent-encoding"sv,
                               "Internationalized_domain_name"sv,
                               "IPv6_address"sv,
                               "Mercury_(planet)"sv,
                               "C%2B%2B"sv,
                               "Z%C3%BCrich"sv,
                               "S%C3%A3o_Paulo"sv};
constexpr std::array documentation_sites = {"developer.mozilla.org"sv, "docs.python.org"sv,
                                            "en.cppreference.com"sv, "learn.microsoft.com"sv,
                                            "docs.example.dev"sv};
constexpr std::array news_sites = {"www.nytimes.com"sv, "www.theguardian.com"sv, "www.bbc.co.uk"sv,
                                   "www.lemonde.fr"sv, "news.example.org"sv};
constexpr std::array shops = {"www.amazon.de"sv, "www.ebay.com"sv, "shop.example.com"sv,
                              "www.etsy.com"sv};
constexpr std::array campaign_sources = {"newsletter"sv, "twitter"sv, "facebook"sv, "linkedin"sv,
                                         "chat"sv};
constexpr std::array search_terms = {
    "caf%C3%A9+au+lait"sv,  "r%C3%B6sti+rezept"sv,   "%E6%9D%B1%E4%BA%AC+%E5%A4%A9%E6%B0%97"sv,
    "how+to+parse+a+URL"sv, "c%2B%2B+string_view"sv, "%22exact+phrase%22"sv};
// What a person types into a search box or pastes from an address bar that shows Unicode:
// spaces, non-ASCII letters and quotes that the parser encodes.
constexpr std::array raw_search_terms = {"café au lait"sv,     "rösti rezept"sv, "東京 天気"sv,
                                         "\"exact phrase\""sv, "naïve résumé"sv, "Ελληνικά"sv};
constexpr std::array international_hosts = {"bücher.example"sv,    "münchen.de"sv,
                                            "例え.テスト"sv,       "пример.рф"sv,
                                            "xn--mnchen-3ya.de"sv, "straße.example"sv};
constexpr std::array ipv6_hosts = {"[2001:db8:85a3::8a2e:370:7334]"sv, "[::1]"sv,
                                   "[fe80::1ff:fe23:4567:890a]"sv, "[2001:DB8:0:0:0:0:0:1]"sv,
                                   "[::ffff:192.0.2.128]"sv};
constexpr std::array ipv4_hosts = {"192.168.1.20"sv, "10.0.0.7"sv, "127.0.0.1"sv, "172.16.254.3"sv};
constexpr std::array credentials = {"deploy:s3cr3t"sv, "anonymous:guest"sv, "ci-bot"sv,
                                    "user%40corp.example:p%40ss%3Aword"sv, "alice:"sv};
constexpr std::array cdn_hosts = {
    "d1a2b3c4d5e6f7.cloudfront.net"sv, "media-bucket.s3.eu-central-1.amazonaws.com"sv,
    "images.ctfassets.net"sv, "scontent-fra5-1.xx.fbcdn.net"sv, "res.cloudinary.com"sv};
constexpr std::array image_extensions = {"jpg"sv, "png"sv, "webp"sv, "mp4"sv, "pdf"sv};
constexpr std::array app_paths = {"/channels/9876543210/1234567890"sv,
                                  "../threads/42?view=compact"sv,
                                  "?page=2"sv,
                                  "#message-5551234"sv,
                                  "attachments/report%20Q3.pdf"sv,
                                  "//cdn.vornake.com/emoji/1f600.svg"sv,
                                  "/settings/notifications#email"sv,
                                  "./files/design draft.png"sv};

constexpr std::string_view lower_alphanumeric = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view base64url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::string_view hex = "0123456789abcdef";
// A standard base64 alphabet as it appears in a query: "+", "/" and "=" percent-encoded.
constexpr std::array percent_base64 = {"A"sv, "b"sv,   "C"sv,   "d"sv, "7"sv, "Q"sv, "x"sv, "Z"sv,
                                       "3"sv, "%2B"sv, "%2F"sv, "k"sv, "M"sv, "w"sv, "9"sv, "e"sv};

// A link being written. Each "<<" appends; C++17 sequences the operands of a chain of "<<"
// left to right, so the random parts of a link are drawn in the order they appear.
class Text {
 public:
  Text& operator<<(std::string_view part) {
    value_ += part;
    return *this;
  }
  Text& operator<<(std::uint64_t number) { return *this << std::to_string(number); }
  std::string take() { return std::move(value_); }

 private:
  std::string value_;
};

// Builds links from the tables above with a fixed-seed generator. std::mt19937's sequence is
// fixed by the C++ standard, and only its raw output is used, so the corpus is the same
// everywhere.
class LinkMaker {
 public:
  std::vector<Link> make() {
    repeat(130, [this] { chat_link(); });
    repeat(70, [this] { article_link(); });
    repeat(40, [this] { search_link(); });
    repeat(12, [this] { international_link(); });
    repeat(15, [this] { ip_literal_link(); });
    repeat(15, [this] { credentials_link(); });
    repeat(50, [this] { cdn_link(); });
    repeat(24, [this] { relative_link(); });
    return std::move(links_);
  }

 private:
  template <typename Make>
  static void repeat(int times, Make make) {
    for (int i = 0; i < times; ++i) make();
  }

  std::uint32_t below(std::uint32_t bound) { return random_() % bound; }
  std::uint64_t n(std::uint64_t low, std::uint64_t high) {
    const std::uint64_t upper = random_();
    const std::uint64_t lower = random_();
    return low + (upper << 32 | lower) % (high - low + 1);
  }
  template <typename Item, std::size_t N>
  Item pick(const std::array<Item, N>& items) {
    return items[below(N)];
  }
  std::string token(std::size_t length, std::string_view alphabet) {
    std::string result;
    for (std::size_t i = 0; i < length; ++i) result += alphabet[below(alphabet.size())];
    return result;
  }
  // Words of the word table joined by `separator`.
  std::string slug(int word_count, std::string_view separator) {
    Text text;
    text << pick(words);
    for (int i = 1; i < word_count; ++i) text << separator << pick(words);
    return text.take();
  }
  std::string utm() {
    Text text;
    text << "utm_source=" << pick(campaign_sources)
         << "&utm_medium=social&utm_campaign=" << slug(2, "_");
    return text.take();
  }
  // A base64 text as it appears in a query.
  std::string signature(std::size_t length) {
    Text text;
    for (std::size_t i = 0; i < length; ++i) text << pick(percent_base64);
    return text.take();
  }

  void add(Text& text, std::optional<std::string> base = std::nullopt) {
    links_.push_back({text.take(), std::move(base)});
  }

  // The links most messages carry: code hosting, videos, encyclopaedia articles, documents,
  // questions, posts, the app itself, local servers and mail addresses.
  void chat_link() {
    Text link;
    switch (below(11)) {
      case 0:
        link << "https://github.com/" << pick(organisations) << "/" << pick(repositories)
             << "/pull/" << n(1, 9999);
        break;
      case 1:
        link << "https://github.com/" << pick(organisations) << "/" << pick(repositories)
             << "/blob/main/" << pick(source_files) << "#L" << n(1, 400) << "-L" << n(401, 900);
        break;
      case 2:
        link << "https://www.youtube.com/watch?v=" << token(11, base64url) << "&t=" << n(1, 3600)
             << "s";
        break;
      case 3: link << "https://youtu.be/" << token(11, base64url); break;
      case 4: link << "https://en.wikipedia.org/wiki/" << pick(titles); break;
      case 5:
        link << "https://docs.google.com/document/d/" << token(44, base64url)
             << "/edit?usp=sharing";
        break;
      case 6:
        link << "https://stackoverflow.com/questions/" << n(1000000, 79999999) << "/"
             << slug(6, "-");
        break;
      case 7:
        link << "https://x.com/" << pick(people) << "/status/"
             << n(1000000000000000000, 1999999999999999999);
        break;
      case 8:
        link << "https://app.vornake.com/channels/" << n(1000000000, 9999999999) << "/"
             << n(1000000000, 9999999999);
        break;
      case 9:
        link << "http://localhost:" << n(3000, 9000) << "/api/v1/items?id=" << n(1, 999);
        break;
      default:
        link << "mailto:" << pick(people) << "@example.com?subject=" << slug(3, "%20");
        break;
    }
    add(link);
  }

  // Articles, documentation and shop pages: several path segments, a query, often a
  // fragment.
  void article_link() {
    Text link;
    switch (below(3)) {
      case 0:
        link << "https://" << pick(documentation_sites) << "/en-US/docs/Web/API/" << slug(2, "_")
             << "/" << slug(3, "-") << "#" << slug(2, "-");
        break;
      case 1:
        link << "https://" << pick(news_sites) << "/" << n(2015, 2024) << "/" << n(10, 12) << "/"
             << n(10, 28) << "/world/europe/" << slug(9, "-") << ".html?" << utm() << "#comments";
        break;
      default:
        link << "https://" << pick(shops) << "/" << slug(5, "-") << "/dp/B0"
             << token(8, "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789") << "/ref=sr_1_" << n(1, 40)
             << "?crid=" << token(13, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
             << "&keywords=wireless+noise+cancelling+headphones&qid=" << n(1600000000, 1800000000)
             << "&sprefix=wireless%2Caps%2C" << n(100, 400) << "&sr=8-" << n(1, 40);
        break;
    }
    add(link);
  }

  // Searches and maps, with percent-encoded text, or with raw text that needs encoding.
  void search_link() {
    Text link;
    switch (below(4)) {
      case 0:
        link << "https://www.google.com/search?q=" << pick(search_terms)
             << "&hl=de&source=hp&ei=" << token(22, base64url)
             << "&iflsig=" << token(30, base64url);
        break;
      case 1: link << "https://duckduckgo.com/?q=" << pick(raw_search_terms) << "&ia=web"; break;
      case 2:
        link << "https://www.google.com/maps/place/" << pick(search_terms) << "/@" << n(40, 59)
             << "." << n(1000000, 9999999) << "," << n(1, 30) << "." << n(1000000, 9999999)
             << ",15z/data=!3m1!4b1!4m6!3m5!1s0x" << token(16, hex) << ":0x" << token(16, hex)
             << "!8m2!3d" << n(40, 59) << "." << n(1000000, 9999999);
        break;
      default:
        link << "https://example.com/login?redirect=https%3A%2F%2Fapp.vornake.com%2Fchannels%2F"
             << n(1000, 9999) << "%3Ftab%3Dfiles&lang=en";
        break;
    }
    add(link);
  }

  void international_link() {
    Text link;
    link << "https://" << pick(international_hosts) << "/" << slug(2, "/")
         << "?q=" << pick(raw_search_terms);
    add(link);
  }

  void ip_literal_link() {
    Text link;
    if (below(2) == 0) {
      link << "http://" << pick(ipv6_hosts) << ":" << n(1024, 65535) << "/status/" << slug(2, "/")
           << "?verbose=1";
    } else {
      link << "http://" << pick(ipv4_hosts) << ":8080/admin/" << slug(2, "/") << "#overview";
    }
    add(link);
  }

  void credentials_link() {
    Text link;
    switch (below(3)) {
      case 0:
        link << "https://" << pick(credentials) << "@git.example.com/" << pick(organisations) << "/"
             << pick(repositories) << ".git";
        break;
      case 1:
        link << "ftp://" << pick(credentials) << "@ftp.example.org/pub/releases/" << slug(2, "-")
             << "-" << n(1, 9) << "." << n(0, 20) << ".tar.gz";
        break;
      default:
        link << "https://" << pick(credentials) << "@registry.example.com:8443/v2/" << slug(2, "/")
             << "/manifests/latest";
        break;
    }
    add(link);
  }

  // Signed storage and image CDN links: long hashed paths and dozens of parameters, with
  // percent-encoded credentials, policies and signatures.
  void cdn_link() {
    Text name;
    name << token(24, lower_alphanumeric) << "." << pick(image_extensions);
    const std::string file = name.take();
    const std::string_view host = pick(cdn_hosts);
    Text link;
    link << "https://" << host << "/" << token(8, hex) << "/" << token(32, hex)
         << "/w_1200,h_630,c_fill,g_auto,q_auto:good,f_auto/" << file;
    switch (below(3)) {
      case 0:
        link << "?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Content-Sha256=UNSIGNED-PAYLOAD"
             << "&X-Amz-Credential=ASIA" << token(16, "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567")
             << "%2F2024" << n(1001, 1228) << "%2Feu-central-1%2Fs3%2Faws4_request&X-Amz-Date=2024"
             << n(1001, 1228) << "T" << n(100000, 235959)
             << "Z&X-Amz-Expires=3600&X-Amz-Security-Token=" << signature(360)
             << "&X-Amz-Signature=" << token(64, hex)
             << "&X-Amz-SignedHeaders=host&response-content-disposition=inline%3B%20filename%3D%22"
             << file << "%22&response-content-type=image%2Fjpeg&x-id=GetObject";
        break;
      case 1:
        link << "?Expires=" << n(1700000000, 1800000000) << "&Policy=" << signature(220)
             << "&Signature=" << signature(340) << "&Key-Pair-Id=K"
             << token(13, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        break;
      default:
        link << "?stp=dst-jpg_s1080x2048&_nc_cat=" << n(1, 111)
             << "&ccb=1-7&_nc_sid=" << token(6, hex) << "&_nc_ohc=" << token(20, base64url)
             << "&_nc_ht=" << host << "&edm=" << token(12, base64url) << "&oh=00_"
             << token(40, base64url) << "&oe=" << token(8, "0123456789ABCDEF");
        break;
    }
    // Trackers that sharing adds on top.
    const std::uint32_t trackers = below(12);
    for (std::uint32_t i = 0; i < trackers; ++i) {
      link << "&p" << i << "=" << token(below(20) + 1, lower_alphanumeric);
    }
    link << "&" << utm() << "&fbclid=" << token(60, base64url) << "&gclid=" << token(40, base64url);
    if (below(4) == 0) link << "#t=" << n(1, 300);
    add(link);
  }

  // Links in the app's own pages, relative to the page they are on.
  void relative_link() {
    Text link;
    link << pick(app_paths);
    Text base;
    base << "https://app.vornake.com/channels/" << n(1000000000, 9999999999) << "/messages";
    add(link, base.take());
  }

  std::mt19937 random_{20240611};
  std::vector<Link> links_;
};

}  // namespace

std::vector<Link> realistic_links() { return LinkMaker().make(); }

}  // namespace vornake::bench
