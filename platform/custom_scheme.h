// Custom URI schemes that the page can load or fetch from, answered by the shell's own code.
// Both WebKits need the schemes before any web view exists, so they are part of the
// application's settings.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vornake::platform {

struct HttpHeader {
  std::string name{};
  std::string value{};
  friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

// Why a request body's size or bytes were not had.
enum class BodyError {
  // It is longer than the limit it was asked with; nothing more of it was read.
  too_large,
  // The backend could not read it to its end.
  unreadable,
};

// A request's body, read only as far as its handler asks. It answers one ask, size_within or
// read, which consumes it: a backend's body is a stream that can be read once, so a body that
// has been asked (or moved from) is empty. A handler that needs the bytes reads them, which
// also tells whether they fit. Ask on the main thread: in the handler, or, when the handler
// keeps the request, later in work posted to the main thread. The body may be let go on any
// thread.
class SchemeBody {
 public:
  // Where a backend's body comes from, read in steps.
  class Source {
   public:
    virtual ~Source() = default;
    // Reads the next bytes into `buffer`, up to its size: how many, 0 only at the end; none
    // when the body cannot be read.
    virtual std::optional<std::size_t> read(std::span<char> buffer) = 0;
    // Passes over up to the next `count` bytes without keeping them: how many, 0 only at the
    // end; none when the body cannot be read.
    virtual std::optional<std::size_t> skip(std::size_t count) = 0;
  };

  // An empty body.
  SchemeBody() = default;
  explicit SchemeBody(std::unique_ptr<Source> source) : source_(std::move(source)) {}
  // A body held in memory.
  explicit SchemeBody(std::string bytes);

  // The body's size when it is at most `limit` bytes, found without keeping any of them.
  std::expected<std::size_t, BodyError> size_within(std::size_t limit) &&;
  // The body's bytes when there are at most `limit` of them.
  std::expected<std::string, BodyError> read(std::size_t limit) &&;

 private:
  std::unique_ptr<Source> source_;
};

struct SchemeRequest {
  std::string method{};
  std::string url{};
  std::vector<HttpHeader> headers{};
  SchemeBody body{};
  // The label of the window whose web view asked; none when that web view has gone.
  std::optional<std::string> window_label{};
};

struct SchemeResponse {
  int status = 200;
  // Names compare without regard to case, as in HTTP.
  std::vector<HttpHeader> headers{};
  // Without a Content-Type header the backend answers "application/octet-stream".
  std::string body{};
};

// The response's content type: the value of its last Content-Type header, whatever the case
// of the name, or "application/octet-stream" without one.
std::string_view response_content_type(const SchemeResponse& response);

// The response's headers as one field per name, for a backend that keeps them in a dictionary
// keyed by name: names are compared without regard to case and keep their first spelling, the
// values of a name given more than once are joined with ", " as HTTP allows, and the content
// type, which cannot be joined, is response_content_type's.
std::vector<HttpHeader> response_header_fields(const SchemeResponse& response);

// Answers one request, at most once, from any thread. The handler may keep it and answer
// later, or drop it unanswered: the request then stays pending until its page goes away.
// Answering after the page or its web view has gone does nothing.
class SchemeResponder {
 public:
  // What a backend does with the answer; it lives as long as the responder.
  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void finish(SchemeResponse response) = 0;
  };

  explicit SchemeResponder(std::unique_ptr<Sink> sink) : sink_(std::move(sink)) {}

  // Consumes the responder, so that a request is answered once.
  void respond(SchemeResponse response) && {
    if (const auto sink = std::move(sink_)) sink->finish(std::move(response));
  }

 private:
  std::unique_ptr<Sink> sink_;
};

// A page whose requests go unanswered (they have the wrong bridge key, say) could otherwise
// make the shell and its engine hold on to any number of them: a backend keeps at most this
// many per web view, and beyond it the oldest fails as on a network error.
inline constexpr std::size_t max_unanswered_requests = 100;

struct CustomScheme {
  std::string name{};
  // Pages of other origins may fetch from it (CORS applies as for http).
  bool cors_enabled = false;
  // Called on the main thread for every request of the scheme.
  std::function<void(SchemeRequest, SchemeResponder)> handler{};
};

}  // namespace vornake::platform
