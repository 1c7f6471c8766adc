#include "platform/cocoa/web_view_cocoa.h"

#include <dispatch/dispatch.h>

#include <utility>

#include "platform/cocoa/scheme_handler_cocoa.h"
#include "platform/cocoa/strings_cocoa.h"
#include "platform/cocoa/web_view_delegates_cocoa.h"
#include "platform/cocoa/web_view_input_cocoa.h"
#include "platform/network_reachability.h"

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
  // The page's own scripts; the injected scripts and evaluate_script run either way.
  WKWebpagePreferences* page = [[WKWebpagePreferences alloc] init];
  page.allowsContentJavaScript = settings.preferences.javascript;
  configuration.defaultWebpagePreferences = page;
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
  created->watch_network();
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
  nw_path_monitor_cancel(network_monitor_);
  for (NSString* name in message_names_) {
    [view_.configuration.userContentController removeScriptMessageHandlerForName:name];
  }
}

void WebViewCocoa::watch_network() {
  std::weak_ptr<WebViewCocoa*> alive = alive_;
  // The monitor reports the current path first, then each change.
  auto network = std::make_shared<NetworkReachability>(true);
  network_monitor_ = nw_path_monitor_create();
  nw_path_monitor_set_queue(network_monitor_, dispatch_get_main_queue());
  nw_path_monitor_set_update_handler(network_monitor_, ^(nw_path_t path) {
    if (!network->came_back(nw_path_get_status(path) == nw_path_status_satisfied)) return;
    const auto handle = alive.lock();
    if (!handle) return;
    WebViewCocoa& web_view = **handle;
    if (web_view.context_->handlers.network_available) {
      web_view.context_->handlers.network_available(web_view);
    }
  });
  nw_path_monitor_start(network_monitor_);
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
              (*finished)(std::unexpected(Error{utf8(error.localizedDescription)}));
              return;
            }
            (*finished)(json_text(result));
          }];
}

// NSURL refuses some text that a browser's parser accepts (before macOS 14, any character
// RFC 3986 does not allow); such an address loads nothing rather than raise in WebKit.
void WebViewCocoa::load(const std::string& url) {
  NSURL* address = [NSURL URLWithString:ns_string(url)];
  if (address != nil) [view_ loadRequest:[NSURLRequest requestWithURL:address]];
}

// Without a base URL the page is shown all the same, with no address of its own.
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

std::string WebViewCocoa::url() const { return utf8(view_.URL.absoluteString); }

}  // namespace vornake::platform::cocoa
