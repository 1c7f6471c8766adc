#include "platform/gtk/custom_scheme_gtk.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/owned_data.h"
#include "platform/gtk/web_view_state.h"

namespace vornake::platform::gtk {

namespace {

std::vector<HttpHeader> request_headers(WebKitURISchemeRequest* request) {
  std::vector<HttpHeader> headers;
  if (SoupMessageHeaders* soup = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        soup,
        [](const char* name, const char* value, gpointer found) {
          static_cast<std::vector<HttpHeader>*>(found)->push_back({name, value});
        },
        &headers);
  }
  return headers;
}

// A request's body, read from WebKit's stream as the handler asks. WebKit hands the body as a
// stream over memory it already holds, so reading it does not wait on the page. The stream is
// WebKit's object: it is asked on the main thread only, as the body's users promise, and
// released there whichever thread lets the body go. The reference kept here keeps it valid
// for as long as the handler keeps the request.
class BodyStream final : public SchemeBody::Source {
 public:
  explicit BodyStream(GInputStream* stream) : stream_(stream) {}
  ~BodyStream() override {
    run_on_main_thread([stream = std::move(stream_)] {});
  }
  BodyStream(const BodyStream&) = delete;
  BodyStream& operator=(const BodyStream&) = delete;

  std::optional<std::size_t> read(std::span<char> buffer) override {
    gsize count = 0;
    if (!g_input_stream_read_all(stream_.get(), buffer.data(), buffer.size(), &count, nullptr,
                                 nullptr)) {
      return std::nullopt;
    }
    return count;
  }

  std::optional<std::size_t> skip(std::size_t count) override {
    // GIO skips at most G_MAXSSIZE bytes at once.
    const gssize skipped = g_input_stream_skip(
        stream_.get(), std::min<std::size_t>(count, G_MAXSSIZE), nullptr, nullptr);
    if (skipped < 0) return std::nullopt;
    return static_cast<std::size_t>(skipped);
  }

 private:
  GObjectPtr<GInputStream> stream_;
};

SchemeBody body_of(WebKitURISchemeRequest* request) {
  // A new reference, or none for a request without a body.
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (stream == nullptr) return {};
  return SchemeBody(std::make_unique<BodyStream>(stream));
}

void finish(WebKitURISchemeRequest* request, SchemeResponse answer) {
  // libsoup's headers compare names without regard to case, and the content type set below is
  // the one WebKit reads.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : answer.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  const gsize length = answer.body.size();
  GBytes* bytes = g_bytes_new(answer.body.data(), length);
  const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  const GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(),
                                              std::string(response_content_type(answer)).c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// A weak reference to the web view that asked, on the heap so that it can move between
// threads with the work that needs it (GLib registers its address).
struct WeakViewFree {
  void operator()(GWeakRef* weak) const {
    g_weak_ref_clear(weak);
    delete weak;
  }
};
using WeakView = std::unique_ptr<GWeakRef, WeakViewFree>;

// Answers on the main thread, and only while the web view that asked still exists.
class RequestSink final : public SchemeResponder::Sink {
 public:
  explicit RequestSink(WebKitURISchemeRequest* request)
      : request_(static_cast<WebKitURISchemeRequest*>(g_object_ref(request))),
        web_view_(new GWeakRef) {
    g_weak_ref_init(web_view_.get(), webkit_uri_scheme_request_get_web_view(request));
  }

  ~RequestSink() override {
    if (request_) {
      on_main_thread_with_view([](WebKitWebView* view, GObjectPtr<WebKitURISchemeRequest> request) {
        if (WebViewState* state = state_of(view)) state->unanswered.keep(std::move(request));
      });
    }
  }
  RequestSink(const RequestSink&) = delete;
  RequestSink& operator=(const RequestSink&) = delete;

  void finish(SchemeResponse response) override {
    on_main_thread_with_view(
        [response = std::move(response)](WebKitWebView*,
                                         GObjectPtr<WebKitURISchemeRequest> request) mutable {
          gtk::finish(request.get(), std::move(response));
        });
  }

 private:
  // Runs `work` with the request on the main thread if the web view is still there. The
  // request and the weak reference are released there either way, since a WebKit object
  // must not be finalized on another thread.
  template <typename Work>
  void on_main_thread_with_view(Work work) {
    run_on_main_thread([request = std::move(request_), web_view = std::move(web_view_),
                        work = std::move(work)]() mutable {
      const GObjectPtr<WebKitWebView> view(
          static_cast<WebKitWebView*>(g_weak_ref_get(web_view.get())));
      if (view) work(view.get(), std::move(request));
    });
  }

  GObjectPtr<WebKitURISchemeRequest> request_;
  WeakView web_view_;
};

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& scheme = *static_cast<const CustomScheme*>(data);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  WebKitWebView* web_view = webkit_uri_scheme_request_get_web_view(request);
  const WebViewState* state = web_view != nullptr ? state_of(web_view) : nullptr;
  SchemeRequest asked{
      .method = method != nullptr ? method : "GET",
      .url = uri != nullptr ? uri : "",
      .headers = request_headers(request),
      .body = body_of(request),
      .window_label = state != nullptr ? std::optional(state->window_label) : std::nullopt,
  };
  scheme.handler(std::move(asked), SchemeResponder(std::make_unique<RequestSink>(request)));
}

}  // namespace

void register_schemes(WebKitWebContext* context, std::vector<CustomScheme> schemes) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  for (CustomScheme& scheme : schemes) {
    if (scheme.cors_enabled) {
      webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.name.c_str());
    }
    auto* owned = new CustomScheme(std::move(scheme));
    webkit_web_context_register_uri_scheme(context, owned->name.c_str(), on_request, owned,
                                           delete_owned<CustomScheme>);
  }
}

void fail_unanswered(GObjectPtr<WebKitURISchemeRequest>& request) {
  GError* released =
      g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CANCELLED, "too many requests left unanswered");
  webkit_uri_scheme_request_finish_error(request.get(), released);
  g_error_free(released);
}

}  // namespace vornake::platform::gtk
