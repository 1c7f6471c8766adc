#include "platform/cocoa/web_view_delegates_cocoa.h"

#include <utility>

#include "platform/cocoa/strings_cocoa.h"
#include "platform/navigation_rules.h"

namespace vornake::platform::cocoa {

namespace {

// A load that a navigation decision cancelled fails in WebKit's own error domain with code 102,
// "frame load interrupted by policy change". WKWebView still reports them, but the names for
// them belong to the legacy WebKit and are deprecated since macOS 10.14: they are spelt out.
NSString* const webkit_error_domain = @"WebKitErrorDomain";
constexpr NSInteger frame_load_interrupted_by_policy_change = 102;

// NSURLErrorDomain's codes for a host, route or network that cannot be reached, and the
// cancelled loads: by a newer load, or by a navigation decision.
LoadFailureKind failure_kind(NSError* error) {
  if ([error.domain isEqualToString:NSURLErrorDomain]) {
    switch (error.code) {
      case NSURLErrorCancelled: return LoadFailureKind::cancelled;
      case NSURLErrorCannotFindHost:
      case NSURLErrorCannotConnectToHost:
      case NSURLErrorNetworkConnectionLost:
      case NSURLErrorDNSLookupFailed:
      case NSURLErrorNotConnectedToInternet:
      case NSURLErrorTimedOut: return LoadFailureKind::unreachable;
      default: break;
    }
  }
  if ([error.domain isEqualToString:webkit_error_domain] &&
      error.code == frame_load_interrupted_by_policy_change) {
    return LoadFailureKind::cancelled;
  }
  return LoadFailureKind::other;
}

std::string failing_url(NSError* error, WKWebView* view) {
  NSString* failing = error.userInfo[NSURLErrorFailingURLStringErrorKey];
  return failing != nil ? utf8(failing) : utf8(view.URL.absoluteString);
}

}  // namespace

}  // namespace vornake::platform::cocoa

namespace cocoa = vornake::platform::cocoa;
namespace platform = vornake::platform;

@implementation VornakeWebViewDelegate {
  cocoa::WebViewContext* _context;
}

- (instancetype)initWithContext:(cocoa::WebViewContext*)context {
  if ((self = [super init])) _context = context;
  return self;
}

// Every navigation, of the page and its frames: a download-marked one is cancelled, the
// navigation handler decides the rest.
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)action
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler {
  const platform::NavigationRequest request{
      .url = cocoa::utf8(action.request.URL.absoluteString),
      .main_frame = action.targetFrame != nil
                        ? std::optional<bool>(action.targetFrame.isMainFrame != NO)
                        : std::nullopt,
      .download = action.shouldPerformDownload != NO,
  };
  decisionHandler(platform::decide_navigation(_context->handlers, request) ==
                          platform::NavigationDecision::allow
                      ? WKNavigationActionPolicyAllow
                      : WKNavigationActionPolicyCancel);
}

- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)navigationResponse
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler {
  if (!_context->handlers.response) {
    decisionHandler(WKNavigationResponsePolicyAllow);
    return;
  }
  NSURLResponse* response = navigationResponse.response;
  const platform::ResponseDecision answer = _context->handlers.response({
      .url = cocoa::utf8(response.URL.absoluteString),
      .mime_type = cocoa::utf8(response.MIMEType),
      .can_show = navigationResponse.canShowMIMEType != NO,
  });
  decisionHandler(answer == platform::ResponseDecision::download
                      ? WKNavigationResponsePolicyDownload
                      : WKNavigationResponsePolicyAllow);
}

- (void)webView:(WKWebView*)webView didFinishNavigation:(WKNavigation*)navigation {
  if (navigation == _context->substitute) {
    _context->substitute = nil;
    return;
  }
  if (_context->handle != nullptr && _context->handlers.load_finished) {
    _context->handlers.load_finished(cocoa::utf8(webView.URL.absoluteString), *_context->handle);
  }
}

- (void)reportFailure:(NSError*)error of:(WKWebView*)webView {
  if (_context->handle == nullptr || !_context->handlers.load_failed) return;
  _context->handlers.load_failed({.url = cocoa::failing_url(error, webView),
                                  .kind = cocoa::failure_kind(error),
                                  .message = cocoa::utf8(error.localizedDescription)},
                                 *_context->handle);
}

- (void)webView:(WKWebView*)webView
    didFailProvisionalNavigation:(WKNavigation*)navigation
                       withError:(NSError*)error {
  [self reportFailure:error of:webView];
}

- (void)webView:(WKWebView*)webView
    didFailNavigation:(WKNavigation*)navigation
            withError:(NSError*)error {
  [self reportFailure:error of:webView];
}

// WebKit on macOS does not say why the process ended.
- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView {
  if (_context->handle != nullptr && _context->handlers.web_process_ended) {
    _context->handlers.web_process_ended(platform::WebProcessEnd::crashed, *_context->handle);
  }
}

// window.open, and links and forms aimed at a new window: told to the new-window handler; no
// web view is ever created.
- (WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)action
                    windowFeatures:(WKWindowFeatures*)windowFeatures {
  if (_context->handlers.new_window) {
    _context->handlers.new_window({.url = cocoa::utf8(action.request.URL.absoluteString)});
  }
  return nil;
}

- (void)webView:(WKWebView*)webView
    requestMediaCapturePermissionForOrigin:(WKSecurityOrigin*)origin
                          initiatedByFrame:(WKFrameInfo*)frame
                                      type:(WKMediaCaptureType)type
                           decisionHandler:(void (^)(WKPermissionDecision))decisionHandler {
  if (!_context->handlers.media_capture) {
    decisionHandler(WKPermissionDecisionPrompt);
    return;
  }
  const platform::PermissionDecision decision = _context->handlers.media_capture({
      .audio = type != WKMediaCaptureTypeCamera,
      .video = type != WKMediaCaptureTypeMicrophone,
  });
  decisionHandler(decision == platform::PermissionDecision::grant ? WKPermissionDecisionGrant
                                                                  : WKPermissionDecisionDeny);
}

// The system's open panel, run modally for the application, with the decision's choices and
// nothing else. OK hands the page the chosen files; anything else hands it none.
- (void)webView:(WKWebView*)webView
    runOpenPanelWithParameters:(WKOpenPanelParameters*)parameters
              initiatedByFrame:(WKFrameInfo*)frame
             completionHandler:(void (^)(NSArray<NSURL*>*))completionHandler {
  if (!_context->handlers.file_chooser) {
    completionHandler(nil);
    return;
  }
  const platform::FileChooserDecision decision = _context->handlers.file_chooser({
      .multiple = parameters.allowsMultipleSelection != NO,
      .directories = parameters.allowsDirectories != NO,
  });
  if (!decision.show_dialog) {
    completionHandler(nil);
    return;
  }
  NSOpenPanel* panel = [NSOpenPanel openPanel];
  panel.canChooseFiles = decision.files;
  panel.canChooseDirectories = decision.directories;
  panel.allowsMultipleSelection = decision.multiple;
  completionHandler([panel runModal] == NSModalResponseOK ? panel.URLs : nil);
}

@end

@implementation VornakeMessageHandler {
  platform::ScriptMessageHandler _handler;
  cocoa::WebViewContext* _context;
}

- (instancetype)initWithHandler:(const platform::ScriptMessageHandler&)handler
                        context:(cocoa::WebViewContext*)context {
  if ((self = [super init])) {
    _handler = handler;
    _context = context;
  }
  return self;
}

// A string as it is, anything else as JSON.
- (void)userContentController:(WKUserContentController*)userContentController
      didReceiveScriptMessage:(WKScriptMessage*)message {
  if (_context->handle == nullptr) return;
  id body = message.body;
  _handler.handler(
      {.body = [body isKindOfClass:[NSString class]] ? cocoa::utf8(body) : cocoa::json_text(body),
       .frame_url = cocoa::utf8(message.frameInfo.request.URL.absoluteString),
       .window_label = _context->window_label},
      *_context->handle);
}

@end
