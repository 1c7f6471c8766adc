#include "platform/cocoa/scheme_handler_cocoa.h"

#include <dispatch/dispatch.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/cocoa/strings_cocoa.h"
#include "platform/unanswered_requests.h"

@interface VornakeSchemeHandler ()
- (void)answerTask:(id<WKURLSchemeTask>)task with:(const vornake::platform::SchemeResponse&)answer;
- (void)keepUnanswered:(id<WKURLSchemeTask>)task;
@end

namespace vornake::platform::cocoa {

namespace {

std::vector<HttpHeader> request_headers(NSURLRequest* request) {
  std::vector<HttpHeader> headers;
  NSDictionary<NSString*, NSString*>* fields = request.allHTTPHeaderFields;
  for (NSString* name in fields) headers.push_back({utf8(name), utf8(fields[name])});
  return headers;
}

// A body that WebKit hands over as a stream, read as the handler asks and no further. The
// stream is read on the main thread, as the body's users promise, and closed with the body.
class StreamBody final : public SchemeBody::Source {
 public:
  explicit StreamBody(NSInputStream* stream) : stream_(stream) { [stream_ open]; }
  ~StreamBody() override { [stream_ close]; }
  StreamBody(const StreamBody&) = delete;
  StreamBody& operator=(const StreamBody&) = delete;

  std::optional<std::size_t> read(std::span<char> buffer) override {
    const NSInteger count = [stream_ read:reinterpret_cast<uint8_t*>(buffer.data())
                                maxLength:buffer.size()];
    if (count < 0) return std::nullopt;
    return static_cast<std::size_t>(count);
  }

  std::optional<std::size_t> skip(std::size_t count) override {
    std::array<char, 16 * 1024> scratch;
    return read(std::span(scratch).first(std::min(count, scratch.size())));
  }

 private:
  NSInputStream* stream_;
};

// WebKit hands a fetch's body over in memory, or as a stream.
SchemeBody request_body(NSURLRequest* request) {
  if (NSData* body = request.HTTPBody) {
    return SchemeBody(std::string(static_cast<const char*>(body.bytes), body.length));
  }
  if (NSInputStream* stream = request.HTTPBodyStream) {
    return SchemeBody(std::make_unique<StreamBody>(stream));
  }
  return SchemeBody();
}

// Carries the answer, or the lack of one, to the handler on the main thread; it may be let go
// of on any thread.
class TaskSink final : public SchemeResponder::Sink {
 public:
  TaskSink(VornakeSchemeHandler* handler, id<WKURLSchemeTask> task)
      : handler_(handler), task_(task) {}

  ~TaskSink() override {
    if (answered_) return;
    VornakeSchemeHandler* handler = handler_;
    id<WKURLSchemeTask> task = task_;
    dispatch_async(dispatch_get_main_queue(), ^{
      [handler keepUnanswered:task];
    });
  }
  TaskSink(const TaskSink&) = delete;
  TaskSink& operator=(const TaskSink&) = delete;

  void finish(SchemeResponse response) override {
    answered_ = true;
    VornakeSchemeHandler* handler = handler_;
    id<WKURLSchemeTask> task = task_;
    auto answer = std::make_shared<const SchemeResponse>(std::move(response));
    dispatch_async(dispatch_get_main_queue(), ^{
      [handler answerTask:task with:*answer];
    });
  }

 private:
  VornakeSchemeHandler* handler_;
  id<WKURLSchemeTask> task_;
  bool answered_ = false;
};

// A dictionary's keys differ by case where HTTP's names do not: the fields come one per name.
NSDictionary<NSString*, NSString*>* response_headers(const SchemeResponse& answer) {
  NSMutableDictionary<NSString*, NSString*>* fields = [NSMutableDictionary dictionary];
  for (const auto& [name, value] : response_header_fields(answer)) {
    fields[ns_string(name)] = ns_string(value);
  }
  return fields;
}

}  // namespace

}  // namespace vornake::platform::cocoa

using vornake::platform::cocoa::TaskSink;

@implementation VornakeSchemeHandler {
  const vornake::platform::CustomScheme* _scheme;
  std::string _windowLabel;
  // The tasks WebKit has started and not stopped, answered or not.
  NSMutableSet* _running;
  std::unique_ptr<vornake::platform::UnansweredRequests<id<WKURLSchemeTask>>> _unanswered;
}

- (instancetype)initWithScheme:(const vornake::platform::CustomScheme*)scheme
                   windowLabel:(const std::string&)windowLabel {
  if ((self = [super init])) {
    _scheme = scheme;
    _windowLabel = windowLabel;
    _running = [NSMutableSet set];
    NSMutableSet* running = _running;
    _unanswered = std::make_unique<vornake::platform::UnansweredRequests<id<WKURLSchemeTask>>>(
        [running](auto& task) {
          [running removeObject:task];
          [task didFailWithError:[NSError errorWithDomain:NSURLErrorDomain
                                                     code:NSURLErrorCancelled
                                                 userInfo:nil]];
        });
  }
  return self;
}

- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)task {
  [_running addObject:task];
  NSURLRequest* request = task.request;
  _scheme->handler(
      {
          .method = vornake::platform::cocoa::utf8(request.HTTPMethod),
          .url = vornake::platform::cocoa::utf8(request.URL.absoluteString),
          .headers = vornake::platform::cocoa::request_headers(request),
          .body = vornake::platform::cocoa::request_body(request),
          .window_label = _windowLabel,
      },
      vornake::platform::SchemeResponder(std::make_unique<TaskSink>(self, task)));
}

- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)task {
  [_running removeObject:task];
  _unanswered->forget(task);
}

- (void)answerTask:(id<WKURLSchemeTask>)task with:(const vornake::platform::SchemeResponse&)answer {
  if (![_running containsObject:task]) return;
  [_running removeObject:task];
  NSHTTPURLResponse* response =
      [[NSHTTPURLResponse alloc] initWithURL:task.request.URL
                                  statusCode:answer.status
                                 HTTPVersion:@"HTTP/1.1"
                                headerFields:vornake::platform::cocoa::response_headers(answer)];
  // Foundation makes no response of what it cannot take (a status it refuses, say); the task
  // fails as on a bad server response rather than raise in WebKit.
  if (response == nil) {
    [task didFailWithError:[NSError errorWithDomain:NSURLErrorDomain
                                               code:NSURLErrorBadServerResponse
                                           userInfo:nil]];
    return;
  }
  [task didReceiveResponse:response];
  [task didReceiveData:[NSData dataWithBytes:answer.body.data() length:answer.body.size()]];
  [task didFinish];
}

- (void)keepUnanswered:(id<WKURLSchemeTask>)task {
  if ([_running containsObject:task]) _unanswered->keep(task);
}

@end
