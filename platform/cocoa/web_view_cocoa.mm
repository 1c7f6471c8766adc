#include "platform/cocoa/web_view_cocoa.h"

#include <dispatch/dispatch.h>

#include <utility>

#include "platform/cocoa/scheme_handler_cocoa.h"
#include "platform/cocoa/strings_cocoa.h"
#include "platform/cocoa/web_view_delegates_cocoa.h"
#include "platform/cocoa/web_view_input_cocoa.h"

namespace vornake::platform::cocoa {

namespace {

// Spell checking while typing needs nothing here: WKWebView checks editable content by itself,
// with NSSpellChecker in the languages chosen in the system's keyboard settings.
WKWebViewConfiguration* make_configuration(const WebViewSettings& settings) {
  WKWebViewConfiguration* configuration = [[WKWebViewConfiguration alloc] init];
  // The default persistent store: cookies, local storage and caches survive a restart.
  configuration.websiteDataStore = [WKWebsiteDataStore defaultDataStore];
  configuration.mediaTypesRequiringUserActionForPlayback =
      settings.preferences.media_playback_requires_user_gesture ? WKAudiovisualMediaTypeAll
                                                                : WKAudiovisualMediaTypeNone;
  configuration.preferences.javaScriptEnabled = settings.preferences.javascript;
  configuration.preferences.tabFocusesLinks = settings.preferences.tabs_to_links;
  configuration.preferences.javaScriptCanOpenWindowsAutomatically =
      settings.preferences.javascript_can_open_windows;
  for (const UserScript& script : settings.user_scripts) {
    [configuration.userContentController
        addUserScript:[[WKUserScript alloc]
                            initWithSource:ns_string(script.source)
                             injectionTime:script.injection == UserScript::Injection::document_start
                                               ? WKUserScriptInjectionTimeAtDocumentStart
                                               : WKUserScriptInjectionTimeAtDocumentEnd
                          forMainFrameOnly:script.main_frame_only]];
  }
  return configuration;
}

}  // namespace

std::expected<std::unique_ptr<WebViewCocoa>, Error> WebViewCocoa::create(
    const WebViewSettings& settings, const std::vector<CustomScheme>& schemes,
    const std::string& window_label) {
  auto context = std::make_unique<WebViewContext>();
  context->window_label = window_label;
  context->handlers = settings.handlers;
  WKWebViewConfiguration* configuration = make_configuration(settings);
  NSMutableArray* helpers = [NSMutableArray array];
  for (const CustomScheme& scheme : schemes) {
    VornakeSchemeHandler* handler = [[VornakeSchemeHandler alloc] initWithScheme:&scheme
                                                                     windowLabel:window_label];
    [configuration setURLSchemeHandler:handler forURLScheme:ns_string(scheme.name)];
    [helpers addObject:handler];
  }
  NSMutableArray<NSString*>* message_names = [NSMutableArray array];
  for (const ScriptMessageHandler& handler : settings.message_handlers) {
    VornakeMessageHandler* route = [[VornakeMessageHandler alloc] initWithHandler:handler
                                                                          context:context.get()];
    [configuration.userContentController addScriptMessageHandler:route
                                                            name:ns_string(handler.name)];
    [message_names addObject:ns_string(handler.name)];
  }
  VornakeWebView* view = [[VornakeWebView alloc] initWithFrame:NSZeroRect
                                                 configuration:configuration];
  if (view == nil) return std::unexpected(Error{"cannot create the web view"});
  view.context = context.get();
  view.allowsBackForwardNavigationGestures = settings.preferences.back_forward_gestures;
  view.allowsLinkPreview = YES;
  VornakeWebViewDelegate* delegate = [[VornakeWebViewDelegate alloc] initWithContext:context.get()];
  view.navigationDelegate = delegate;
  view.UIDelegate = delegate;
  [helpers addObject:delegate];
  std::unique_ptr<WebViewCocoa> created(
      new WebViewCocoa(view, std::move(context), helpers, message_names));
  created->load(settings.url);
  return created;
}

WebViewCocoa::WebViewCocoa(WKWebView* view, std::unique_ptr<WebViewContext> context,
                           NSArray* helpers, NSArray<NSString*>* message_names)
    : view_(view),
      context_(std::move(context)),
      helpers_(helpers),
      message_names_(message_names),
      alive_(std::make_shared<WebViewCocoa*>(this)) {
  context_->handle = this;
}

WebViewCocoa::~WebViewCocoa() {
  // The view may outlive this handle for a moment: nothing of it reaches the shell after this.
  view_.navigationDelegate = nil;
  view_.UIDelegate = nil;
  static_cast<VornakeWebView*>(view_).context = nullptr;
  for (NSString* name in message_names_) {
    [view_.configuration.userContentController removeScriptMessageHandlerForName:name];
  }
}

void WebViewCocoa::evaluate_script(const std::string& source,
                                   std::function<void(std::expected<std::string, Error>)> done) {
  if (!done) {
    // Nobody waits for the result: WebKit is asked for none.
    [view_ evaluateJavaScript:ns_string(source) completionHandler:nil];
    return;
  }
  auto finished = std::make_shared<decltype(done)>(std::move(done));
  [view_ evaluateJavaScript:ns_string(source)
          completionHandler:^(id result, NSError* error) {
            if (error != nil) {
              (*finished)(std::unexpected(Error{error.localizedDescription.UTF8String}));
              return;
            }
            (*finished)(json_text(result));
          }];
}

void WebViewCocoa::load(const std::string& url) {
  [view_ loadRequest:[NSURLRequest requestWithURL:[NSURL URLWithString:ns_string(url)]]];
}

void WebViewCocoa::show_substitute_page(const std::string& html, const std::string& url) {
  context_->substitute = [view_ loadHTMLString:ns_string(html)
                                       baseURL:[NSURL URLWithString:ns_string(url)]];
}

void WebViewCocoa::run_later(std::chrono::milliseconds delay,
                             std::function<void(platform::WebView&)> work) {
  std::weak_ptr<WebViewCocoa*> alive = alive_;
  auto later = std::make_shared<decltype(work)>(std::move(work));
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, delay.count() * NSEC_PER_MSEC),
                 dispatch_get_main_queue(), ^{
                   if (const auto handle = alive.lock()) (*later)(**handle);
                 });
}

void WebViewCocoa::reload() { [view_ reload]; }

void WebViewCocoa::go_back() { [view_ goBack]; }

void WebViewCocoa::go_forward() { [view_ goForward]; }

std::string WebViewCocoa::url() const {
  NSString* text = view_.URL.absoluteString;
  return text != nil ? text.UTF8String : "";
}

}  // namespace vornake::platform::cocoa
