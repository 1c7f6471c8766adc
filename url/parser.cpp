// The basic URL parser of the WHATWG URL Standard.
//
// The state machine follows the Standard's states one for one, but each state consumes a
// whole run of input at once (a scheme, an authority, a path segment) and writes the
// serialisation straight into the URL's href: the Standard's states produce the
// components in the order they are serialised, so the href can be built front to back.
// "Do not consume c" below is the Standard's "decrease pointer by 1".

#include <algorithm>
#include <charconv>
#include <optional>

#include "url/ascii.h"
#include "url/byte_table.h"
#include "url/host.h"
#include "url/percent_encoding.h"
#include "url/scheme.h"
#include "url/url.h"

namespace vornake::url {

namespace {

constexpr bool is_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }
constexpr bool is_c0_control_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view trim_c0_control_and_space(std::string_view input) {
  while (!input.empty() && is_c0_control_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_control_or_space(input.back())) input.remove_suffix(1);
  return input;
}

bool is_single_dot_segment(std::string_view segment) {
  return segment == "." || ascii_equal_ignoring_case(segment, "%2e");
}

bool is_double_dot_segment(std::string_view segment) {
  return segment == ".." || ascii_equal_ignoring_case(segment, ".%2e") ||
         ascii_equal_ignoring_case(segment, "%2e.") || ascii_equal_ignoring_case(segment, "%2e%2e");
}

// "C:" or "C|".
bool is_windows_drive_letter(std::string_view text) {
  return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

// "C:" only.
bool is_normalized_windows_drive_letter(std::string_view text) {
  return is_windows_drive_letter(text) && text[1] == ':';
}

// The first segment of a serialised path, without its leading "/".
std::string_view first_path_segment(std::string_view path) {
  if (path.empty()) return path;
  path.remove_prefix(1);
  return path.substr(0, path.find('/'));
}

bool starts_with_windows_drive_letter(std::string_view text) {
  if (text.size() < 2 || !is_windows_drive_letter(text.substr(0, 2))) return false;
  if (text.size() == 2) return true;
  const char third = text[2];
  return third == '/' || third == '\\' || third == '?' || third == '#';
}

// The runs of input that the path, query and opaque path states copy. A path segment ends at
// "/" (also at "\" in a special URL) and, except in the pathname setter, the path ends at "?"
// and "#". Segments that cannot be "." or ".." are copied together, in a run that takes "/"
// in and ends at each "." or "%", which may start such a segment. A query ends at "#"; an
// opaque path at "?" or "#".
constexpr PercentEncodeSet path_segment_run = path_set.ending_at("/?#");
constexpr PercentEncodeSet special_path_segment_run = path_set.ending_at("/\\?#");
constexpr PercentEncodeSet setter_path_segment_run = path_set.ending_at("/");
constexpr PercentEncodeSet special_setter_path_segment_run = path_set.ending_at("/\\");
constexpr PercentEncodeSet plain_segments_run = path_set.ending_at(".%?#");
constexpr PercentEncodeSet special_plain_segments_run = path_set.ending_at(".%\\?#");
constexpr PercentEncodeSet setter_plain_segments_run = path_set.ending_at(".%");
constexpr PercentEncodeSet special_setter_plain_segments_run = path_set.ending_at(".%\\");
constexpr PercentEncodeSet query_run = query_set.ending_at("#");
constexpr PercentEncodeSet special_query_run = special_query_set.ending_at("#");
constexpr PercentEncodeSet opaque_path_run = c0_control_set.ending_at("?#");

// The bytes that end an authority ("\" only in a special URL), and "@", which ends its
// credentials.
constexpr ByteSet authority_delimiters("/?#@");
constexpr ByteSet special_authority_delimiters = authority_delimiters.with("\\");

constexpr ByteSet colon_or_bracket(":[");

// The length of the host that starts `authority` (a host and maybe a port): up to the first
// ":" outside the brackets of an IPv6 address.
std::size_t host_length(std::string_view authority) {
  const std::size_t first = colon_or_bracket.find_first_in(authority);
  if (first == authority.size() || authority[first] == ':') return first;
  bool inside_brackets = false;
  for (std::size_t i = first; i < authority.size(); ++i) {
    if (authority[i] == ':' && !inside_brackets) return i;
    if (authority[i] == '[') inside_brackets = true;
    if (authority[i] == ']') inside_brackets = false;
  }
  return authority.size();
}

// The input with every ASCII tab or newline removed; a copy is made only when needed.
class WithoutTabsAndNewlines {
 public:
  explicit WithoutTabsAndNewlines(std::string_view input) : view_(input) {
    // Three searches that the C library vectorises beat one loop that tests every byte.
    if (!input.contains('\t') && !input.contains('\n') && !input.contains('\r')) return;
    storage_.reserve(input.size());
    for (char c : input) {
      if (!is_tab_or_newline(c)) storage_.push_back(c);
    }
    view_ = storage_;
  }
  WithoutTabsAndNewlines(const WithoutTabsAndNewlines&) = delete;
  WithoutTabsAndNewlines& operator=(const WithoutTabsAndNewlines&) = delete;

  std::string_view view() const { return view_; }

 private:
  std::string storage_;
  std::string_view view_;
};

}  // namespace

class Parser {
 public:
  enum class State {
    scheme_start,
    scheme,
    no_scheme,
    special_relative_or_authority,
    path_or_authority,
    relative,
    relative_slash,
    special_authority_slashes,
    special_authority_ignore_slashes,
    authority,
    host,
    port,
    file,
    file_slash,
    file_host,
    path_start,
    path,
    opaque_path,
    query,
    fragment,
    done,
  };

  // Parses `input` from the scheme start state into a new URL.
  static std::expected<Url, ParseError> parse(std::string_view input, const Url* base) {
    const WithoutTabsAndNewlines cleaned(trim_c0_control_and_space(input));
    Url url;
    // One allocation in the common case: the href rarely outgrows its input and base.
    url.href_.reserve(cleaned.view().size() + (base ? base->href_.size() : 0) + 16);
    Parser parser(cleaned.view(), base, url, /*state_override=*/false);
    if (auto result = parser.run(State::scheme_start); !result)
      return std::unexpected(result.error());
    return url;
  }

  // Replaces the path of `url` by parsing `pathname` from the path start state, keeping the
  // query and fragment.
  static void set_pathname(Url& url, std::string_view pathname) {
    if (url.has_opaque_path_) return;
    const std::size_t path_end = url.search_begin_ != Url::npos ? url.search_begin_
                                 : url.hash_begin_ != Url::npos ? url.hash_begin_
                                                                : url.href_.size();
    const std::string query_and_fragment = url.href_.substr(path_end);
    url.href_.resize(authority_end(url));
    url.pathname_begin_ = url.href_.size();
    url.search_begin_ = Url::npos;
    url.hash_begin_ = Url::npos;

    const WithoutTabsAndNewlines cleaned(pathname);
    Parser parser(cleaned.view(), nullptr, url, /*state_override=*/true);
    // With a state override the path states never fail.
    (void)parser.run(State::path_start);

    const std::size_t new_path_end = url.href_.size();
    url.href_ += query_and_fragment;
    const std::size_t hash = query_and_fragment.find('#');
    if (query_and_fragment.starts_with('?')) url.search_begin_ = new_path_end;
    if (hash != std::string::npos) url.hash_begin_ = new_path_end + hash;
  }

 private:
  Parser(std::string_view input, const Url* base, Url& url, bool state_override)
      : input_(input), base_(base), url_(url), out_(url.href_), state_override_(state_override) {
    if (state_override) {
      special_ = url.is_special();
      file_ = url.scheme() == "file";
    }
  }

  // Where the path of `url` starts in its href, before any "/." prefix.
  static std::size_t authority_end(const Url& url) {
    return url.has_host() ? url.pathname_begin_ : url.scheme_end_ + 1;
  }

  bool at_end() const { return pointer_ >= input_.size(); }
  // The code point at the pointer, or '\0' at the end (callers check at_end() where a NUL
  // byte in the input must not be mistaken for the end).
  char c() const { return at_end() ? '\0' : input_[pointer_]; }
  std::string_view remaining() const {
    return at_end() ? std::string_view() : input_.substr(pointer_ + 1);
  }
  std::string_view rest() const { return at_end() ? std::string_view() : input_.substr(pointer_); }
  bool c_is_slash() const { return !at_end() && (c() == '/' || (special_ && c() == '\\')); }
  bool c_is(char wanted) const { return !at_end() && c() == wanted; }

  // True when the current run of host or authority input ends at the pointer.
  bool at_end_of_authority() const { return at_end() || c_is_slash() || c() == '?' || c() == '#'; }

  std::expected<void, ParseError> run(State state) {
    while (state != State::done) {
      auto next = step(state);
      if (!next) return std::unexpected(next.error());
      state = *next;
    }
    finish_path();
    return {};
  }

  // Inlined into run(), whose loop then jumps from state to state without a call.
  [[gnu::always_inline]] std::expected<State, ParseError> step(State state) {
    switch (state) {
      case State::scheme_start: return scheme_start_state();
      case State::scheme: return scheme_state();
      case State::no_scheme: return no_scheme_state();
      case State::special_relative_or_authority: return special_relative_or_authority_state();
      case State::path_or_authority: return path_or_authority_state();
      case State::relative: return relative_state();
      case State::relative_slash: return relative_slash_state();
      case State::special_authority_slashes: return special_authority_slashes_state();
      case State::special_authority_ignore_slashes: return special_authority_ignore_slashes_state();
      case State::authority: return authority_state();
      case State::host: return host_state();
      case State::port: return port_state();
      case State::file: return file_state();
      case State::file_slash: return file_slash_state();
      case State::file_host: return file_host_state();
      case State::path_start: return path_start_state();
      case State::path: return path_state();
      case State::opaque_path: return opaque_path_state();
      case State::query: return query_state();
      case State::fragment: return fragment_state();
      case State::done: break;
    }
    return State::done;
  }

  // --- Writing the href -------------------------------------------------------------------

  // Ends the scheme that the href holds so far with a ":", leaving every authority
  // component empty.
  void end_scheme() {
    url_.scheme_end_ = out_.size();
    special_ = is_special_scheme(out_);
    file_ = out_ == "file";
    out_ += ':';
    mark_empty_authority();
  }

  void mark_empty_authority() {
    const std::size_t here = out_.size();
    url_.username_begin_ = url_.username_end_ = here;
    url_.password_begin_ = url_.password_end_ = here;
    url_.host_begin_ = url_.host_end_ = here;
  }

  // Starts the authority with "//"; credentials and host follow.
  void begin_authority() {
    out_ += "//";
    mark_empty_authority();
  }

  // An authority with the empty host, as a file URL without a host has.
  void write_empty_host() {
    begin_authority();
    url_.host_kind_ = HostKind::empty;
  }

  void begin_path() {
    if (!path_begun_) url_.pathname_begin_ = out_.size();
    path_begun_ = true;
  }

  std::string_view path() const { return std::string_view(out_).substr(url_.pathname_begin_); }

  // Removes the last path segment, unless the path is a lone drive letter of a file URL.
  void shorten_path() {
    const std::string_view p = path();
    if (p.empty()) return;
    const std::size_t last_slash = p.rfind('/');
    if (file_ && last_slash == 0 && is_normalized_windows_drive_letter(p.substr(1))) return;
    out_.resize(url_.pathname_begin_ + last_slash);
  }

  // A path whose first segment is empty would read as an authority when there is no host,
  // so the serialisation puts "/." in front of it.
  void finish_path() {
    begin_path();
    if (path_finished_) return;
    path_finished_ = true;
    if (url_.has_host() || url_.has_opaque_path_ || !path().starts_with("//")) return;
    out_.insert(url_.pathname_begin_, "/.");
    url_.pathname_begin_ += 2;
  }

  void begin_query() {
    finish_path();
    url_.search_begin_ = out_.size();
    out_ += '?';
  }

  void begin_fragment() {
    finish_path();
    url_.hash_begin_ = out_.size();
    out_ += '#';
  }

  // --- Copying from the base URL -----------------------------------------------------------
  // The href is built front to back, so each copy appends the base's next component(s).

  void copy_base_scheme() {
    out_.assign(base_->scheme());
    end_scheme();
  }

  void copy_base_authority() {
    out_.append(base_->href_, base_->scheme_end_ + 1,
                authority_end(*base_) - (base_->scheme_end_ + 1));
    url_.username_begin_ = base_->username_begin_;
    url_.username_end_ = base_->username_end_;
    url_.password_begin_ = base_->password_begin_;
    url_.password_end_ = base_->password_end_;
    url_.host_begin_ = base_->host_begin_;
    url_.host_end_ = base_->host_end_;
    url_.host_kind_ = base_->host_kind_;
  }

  void copy_base_path() {
    begin_path();
    out_ += base_->pathname();
    url_.has_opaque_path_ = base_->has_opaque_path_;
  }

  void copy_base_query() {
    finish_path();
    if (base_->search_begin_ == Url::npos) return;
    url_.search_begin_ = out_.size();
    out_ += '?';
    out_ += base_->search().empty() ? std::string_view() : base_->search().substr(1);
  }

  // Takes the base's authority and path. When the input ends here or goes on with a query
  // or fragment, the URL is the base's with those replaced, and the next state is returned;
  // otherwise a relative path follows, for the caller to resolve.
  std::optional<State> continue_from_base() {
    copy_base_authority();
    copy_base_path();
    if (at_end()) {
      copy_base_query();
      return State::done;
    }
    if (c() == '?') {
      ++pointer_;
      begin_query();
      return State::query;
    }
    if (c() == '#') {
      copy_base_query();
      ++pointer_;
      begin_fragment();
      return State::fragment;
    }
    return std::nullopt;
  }

  // --- States ------------------------------------------------------------------------------

  std::expected<State, ParseError> scheme_start_state() {
    // If c is an ASCII alpha, the scheme state takes it; otherwise there is no scheme.
    if (!at_end() && is_ascii_alpha(c())) return State::scheme;
    return State::no_scheme;
  }

  std::expected<State, ParseError> scheme_state() {
    std::size_t end = pointer_;
    while (end < input_.size() && (is_ascii_alphanumeric(input_[end]) || input_[end] == '+' ||
                                   input_[end] == '-' || input_[end] == '.')) {
      ++end;
    }
    if (end == input_.size() || input_[end] != ':') {
      // Not a scheme after all: start over from the first code point.
      pointer_ = 0;
      return State::no_scheme;
    }
    out_.append(input_.substr(pointer_, end - pointer_));  // the href is empty here
    std::ranges::transform(out_, out_.begin(), ascii_lowercase);
    end_scheme();
    pointer_ = end + 1;

    if (file_) return State::file;
    if (special_ && base_ && base_->scheme() == url_.scheme()) {
      return State::special_relative_or_authority;
    }
    if (special_) return State::special_authority_slashes;
    if (c_is('/')) {
      ++pointer_;
      return State::path_or_authority;
    }
    begin_path();
    url_.has_opaque_path_ = true;
    return State::opaque_path;
  }

  std::expected<State, ParseError> no_scheme_state() {
    if (!base_ || (base_->has_opaque_path_ && !c_is('#'))) {
      return std::unexpected(ParseError::relative_url_without_base);
    }
    if (base_->has_opaque_path_) {
      // Only a fragment can be resolved against a URL with an opaque path.
      copy_base_scheme();
      copy_base_path();
      copy_base_query();
      ++pointer_;
      begin_fragment();
      return State::fragment;
    }
    if (base_->scheme() != "file") return State::relative;
    copy_base_scheme();
    return State::file;
  }

  std::expected<State, ParseError> special_relative_or_authority_state() {
    if (c_is('/') && remaining().starts_with('/')) {
      pointer_ += 2;
      return State::special_authority_ignore_slashes;
    }
    return State::relative;
  }

  std::expected<State, ParseError> path_or_authority_state() {
    if (c_is('/')) {
      ++pointer_;
      return State::authority;
    }
    return State::path;
  }

  std::expected<State, ParseError> relative_state() {
    copy_base_scheme();
    if (c_is_slash()) {
      ++pointer_;
      return State::relative_slash;
    }
    if (auto state = continue_from_base()) return *state;
    shorten_path();
    return State::path;
  }

  std::expected<State, ParseError> relative_slash_state() {
    if (special_ && c_is_slash()) {
      ++pointer_;
      return State::special_authority_ignore_slashes;
    }
    if (c_is('/')) {
      ++pointer_;
      return State::authority;
    }
    copy_base_authority();
    return State::path;
  }

  std::expected<State, ParseError> special_authority_slashes_state() {
    if (c_is('/') && remaining().starts_with('/')) pointer_ += 2;
    return State::special_authority_ignore_slashes;
  }

  std::expected<State, ParseError> special_authority_ignore_slashes_state() {
    while (!at_end() && (c() == '/' || c() == '\\')) ++pointer_;
    return State::authority;
  }

  std::expected<State, ParseError> authority_state() {
    begin_authority();
    const ByteSet& delimiters = special_ ? special_authority_delimiters : authority_delimiters;
    std::size_t last_at = Url::npos;
    authority_end_ = pointer_;
    while (true) {
      authority_end_ += delimiters.find_first_in(input_.substr(authority_end_));
      if (authority_end_ == input_.size() || input_[authority_end_] != '@') break;
      last_at = authority_end_++;
    }
    if (last_at == Url::npos) return State::host;

    // Everything before the last "@" is credentials: the username up to the first ":",
    // then the password. An earlier "@" is percent-encoded like any userinfo code point.
    if (last_at + 1 == authority_end_) return std::unexpected(ParseError::empty_host);
    const std::string_view credentials = input_.substr(pointer_, last_at - pointer_);
    const std::size_t colon = credentials.find(':');
    append_percent_encoded(out_, credentials.substr(0, colon), userinfo_set);
    url_.username_end_ = url_.password_begin_ = url_.password_end_ = out_.size();
    if (colon != std::string_view::npos) {
      out_ += ':';
      url_.password_begin_ = out_.size();
      append_percent_encoded(out_, credentials.substr(colon + 1), userinfo_set);
      url_.password_end_ = out_.size();
      if (url_.password_end_ == url_.password_begin_) {
        out_.pop_back();
        url_.password_begin_ = url_.password_end_ = url_.username_end_;
      }
    }
    if (out_.size() > url_.username_begin_) out_ += '@';
    url_.host_begin_ = url_.host_end_ = out_.size();
    pointer_ = last_at + 1;
    return State::host;
  }

  // Parses `buffer` as the URL's host and writes it.
  std::expected<void, ParseError> write_host(std::string_view buffer) {
    url_.host_begin_ = out_.size();
    if (buffer.empty()) {
      url_.host_kind_ = HostKind::empty;
    } else {
      auto kind = append_host(out_, buffer, special_);
      if (!kind) return std::unexpected(kind.error());
      url_.host_kind_ = *kind;
    }
    url_.host_end_ = out_.size();
    return {};
  }

  std::expected<State, ParseError> host_state() {
    const std::string_view buffer =
        input_.substr(pointer_, host_length(input_.substr(pointer_, authority_end_ - pointer_)));
    pointer_ += buffer.size();
    const bool port_follows = c_is(':');
    if (buffer.empty() && (port_follows || special_)) {
      return std::unexpected(ParseError::empty_host);
    }
    if (auto written = write_host(buffer); !written) return std::unexpected(written.error());
    if (port_follows) {
      ++pointer_;
      return State::port;
    }
    return State::path_start;
  }

  std::expected<State, ParseError> port_state() {
    const std::size_t begin = pointer_;
    while (!at_end() && is_ascii_digit(c())) ++pointer_;
    if (!at_end_of_authority()) return std::unexpected(ParseError::invalid_port);
    std::string_view digits = input_.substr(begin, pointer_ - begin);
    if (digits.empty()) return State::path_start;

    // Leading zeros do not count towards the range check.
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || port > 65535) return std::unexpected(ParseError::invalid_port);
    if (default_port(url_.scheme()) != port) {
      out_ += ':';
      out_ += digits;
    }
    return State::path_start;
  }

  std::expected<State, ParseError> file_state() {
    if (c_is('/') || c_is('\\')) {
      ++pointer_;
      return State::file_slash;
    }
    if (!base_ || base_->scheme() != "file") {
      write_empty_host();
      return State::path;
    }
    if (auto state = continue_from_base()) return *state;
    if (starts_with_windows_drive_letter(rest())) {
      out_.resize(url_.pathname_begin_);
    } else {
      shorten_path();
    }
    return State::path;
  }

  std::expected<State, ParseError> file_slash_state() {
    if (c_is('/') || c_is('\\')) {
      ++pointer_;
      return State::file_host;
    }
    if (!base_ || base_->scheme() != "file") {
      write_empty_host();
      return State::path;
    }
    copy_base_authority();
    begin_path();
    const std::string_view base_drive = first_path_segment(base_->pathname());
    if (!starts_with_windows_drive_letter(rest()) &&
        is_normalized_windows_drive_letter(base_drive)) {
      out_ += '/';
      out_ += base_drive;
    }
    return State::path;
  }

  std::expected<State, ParseError> file_host_state() {
    const std::size_t begin = pointer_;
    while (!at_end() && c() != '/' && c() != '\\' && c() != '?' && c() != '#') ++pointer_;
    const std::string_view buffer = input_.substr(begin, pointer_ - begin);

    begin_authority();
    if (is_windows_drive_letter(buffer)) {
      // A drive letter is not a host: it becomes the first path segment.
      url_.host_kind_ = HostKind::empty;
      pointer_ = begin;
      return State::path;
    }
    if (auto written = write_host(buffer); !written) return std::unexpected(written.error());
    if (url_.hostname() == "localhost") {
      out_.resize(url_.host_begin_);
      url_.host_end_ = url_.host_begin_;
      url_.host_kind_ = HostKind::empty;
    }
    return State::path_start;
  }

  std::expected<State, ParseError> path_start_state() {
    begin_path();
    if (special_) {
      if (c_is_slash()) ++pointer_;
      return State::path;
    }
    if (!state_override_ && c_is('?')) {
      ++pointer_;
      begin_query();
      return State::query;
    }
    if (!state_override_ && c_is('#')) {
      ++pointer_;
      begin_fragment();
      return State::fragment;
    }
    if (!at_end()) {
      if (c() == '/') ++pointer_;
      return State::path;
    }
    if (state_override_ && !url_.has_host()) out_ += '/';
    return State::done;
  }

  std::expected<State, ParseError> path_state() {
    begin_path();
    while (true) {
      // The pointer is at the start of a segment, after its slash.
      if (segment_needs_a_look() ? write_segment() : write_plain_segments()) continue;
      if (at_end()) return State::done;
      const char delimiter = c();
      ++pointer_;
      if (delimiter == '?') {
        begin_query();
        return State::query;
      }
      begin_fragment();
      return State::fragment;
    }
  }

  // Whether the segment at the pointer may be "." or ".." (every spelling starts with "." or
  // "%"), or a drive letter that starts a file URL's path.
  bool segment_needs_a_look() const {
    return c_is('.') || c_is('%') || (file_ && out_.size() == url_.pathname_begin_);
  }

  // Writes "/" and the segment at the pointer, percent-encoded, then resolves it if it is "."
  // or "..". Returns true when it ends at a slash, which it consumes.
  bool write_segment() {
    const PercentEncodeSet& run =
        state_override_ ? (special_ ? special_setter_path_segment_run : setter_path_segment_run)
                        : (special_ ? special_path_segment_run : path_segment_run);
    const std::size_t segment_slash = out_.size();
    out_ += '/';
    pointer_ += append_percent_encoded(out_, rest(), run);
    const bool ends_with_slash = c_is_slash();
    const std::string_view segment = std::string_view(out_).substr(segment_slash + 1);

    if (is_double_dot_segment(segment)) {
      out_.resize(segment_slash);
      shorten_path();
      if (!ends_with_slash) out_ += '/';
    } else if (is_single_dot_segment(segment)) {
      out_.resize(segment_slash);
      if (!ends_with_slash) out_ += '/';
    } else if (file_ && segment_slash == url_.pathname_begin_ && is_windows_drive_letter(segment)) {
      out_[segment_slash + 2] = ':';
    }
    if (ends_with_slash) ++pointer_;
    return ends_with_slash;
  }

  // Writes "/" and the segments from the pointer on, percent-encoded, up to the path's end or
  // up to a segment that needs a look, whose slash it consumes but leaves unwritten. Returns
  // true when it stops before such a segment.
  bool write_plain_segments() {
    const PercentEncodeSet& run =
        state_override_ ? (special_ ? special_setter_plain_segments_run : setter_plain_segments_run)
                        : (special_ ? special_plain_segments_run : plain_segments_run);
    out_ += '/';
    while (true) {
      pointer_ += append_percent_encoded(out_, rest(), run);
      if (at_end()) return false;
      const char stop = c();
      if (stop == '\\') {  // a special URL's slash
        ++pointer_;
        return true;
      }
      if (stop != '.' && stop != '%') return false;
      if (input_[pointer_ - 1] == '/') {  // "." or "%" starts a segment
        out_.pop_back();
        return true;
      }
      out_ += stop;
      ++pointer_;
    }
  }

  std::expected<State, ParseError> opaque_path_state() {
    const std::size_t begin = pointer_;
    pointer_ += append_percent_encoded(out_, rest(), opaque_path_run);
    // A space right before the query or fragment is encoded, so that it is not lost when
    // they are removed. The set copies a space, so the href ends with it.
    if (!at_end() && pointer_ > begin && input_[pointer_ - 1] == ' ') {
      out_.pop_back();
      out_ += "%20";
    }

    if (at_end()) return State::done;
    const char delimiter = c();
    ++pointer_;
    if (delimiter == '?') {
      begin_query();
      return State::query;
    }
    begin_fragment();
    return State::fragment;
  }

  std::expected<State, ParseError> query_state() {
    pointer_ += append_percent_encoded(out_, rest(), special_ ? special_query_run : query_run);
    if (at_end()) return State::done;
    ++pointer_;
    begin_fragment();
    return State::fragment;
  }

  std::expected<State, ParseError> fragment_state() {
    append_percent_encoded(out_, rest(), fragment_set);
    pointer_ = input_.size();
    return State::done;
  }

  std::string_view input_;
  std::size_t pointer_ = 0;
  const Url* base_;
  Url& url_;
  std::string& out_;
  bool state_override_;
  bool special_ = false;
  bool file_ = false;
  bool path_begun_ = false;
  bool path_finished_ = false;
  std::size_t authority_end_ = 0;  // where the authority state found the authority's end
};

std::expected<Url, ParseError> Url::parse(std::string_view input, const Url* base) {
  return Parser::parse(input, base);
}

void Url::set_pathname(std::string_view pathname) { Parser::set_pathname(*this, pathname); }

}  // namespace vornake::url
