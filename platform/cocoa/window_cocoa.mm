#include "platform/cocoa/window_cocoa.h"

#include <dispatch/dispatch.h>

#include <optional>
#include <utility>

#include "platform/cocoa/screens_cocoa.h"
#include "platform/cocoa/strings_cocoa.h"
#include "platform/geometry.h"
#include "platform/screen_space.h"

// The shell's window. AppKit lets a window without a title bar or resize bar take neither the
// keyboard nor the main window's place; the shell's window is the page's at all times, so it
// takes both, with or without decorations.
@interface VornakeWindow : NSWindow
@end

@implementation VornakeWindow

- (BOOL)canBecomeKeyWindow {
  return YES;
}

- (BOOL)canBecomeMainWindow {
  return YES;
}

@end

// Passes the window's notifications on to its WindowCocoa.
@interface VornakeWindowDelegate : NSObject <NSWindowDelegate>
- (instancetype)initWithWindow:(vornake::platform::cocoa::WindowCocoa*)window;
@end

@implementation VornakeWindowDelegate {
  vornake::platform::cocoa::WindowCocoa* _window;
}

- (instancetype)initWithWindow:(vornake::platform::cocoa::WindowCocoa*)window {
  if ((self = [super init])) _window = window;
  return self;
}

- (void)windowDidMove:(NSNotification*)notification {
  _window->moved();
}

- (void)windowDidResize:(NSNotification*)notification {
  _window->resized();
}

// The listeners run while the window still exists; then it closes.
- (BOOL)windowShouldClose:(NSWindow*)sender {
  _window->close_requested();
  return YES;
}

- (void)windowWillClose:(NSNotification*)notification {
  _window->closed();
}

@end

namespace vornake::platform::cocoa {

namespace {

constexpr NSWindowStyleMask framed_style =
    NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable;

bool has_style(NSWindow* window, NSWindowStyleMask style) {
  return (window.styleMask & style) != 0;
}

// The main screen as AppKit has it, or one of the size of the frame when AppKit reports no
// screen (a headless session), so that the conversions still have a height to flip against.
AppKitScreen main_screen(const std::vector<AppKitScreen>& screens, NSRect fallback) {
  if (!screens.empty()) return screens.front();
  return {.frame = appkit_rect(fallback), .visible_frame = appkit_rect(fallback), .scale = 1};
}

}  // namespace

std::expected<std::unique_ptr<WindowCocoa>, Error> WindowCocoa::create(
    const WindowSettings& window, const WebViewSettings& web_view,
    const std::vector<CustomScheme>& schemes, std::function<void()> closed) {
  NSWindowStyleMask style = framed_style;
  if (window.resizable) style |= NSWindowStyleMaskResizable;
  NSRect content = NSMakeRect(0, 0, window.inner_size.width, window.inner_size.height);
  if (window.centred) {
    const std::vector<AppKitScreen> screens = connected_screens();
    if (screens.empty()) return std::unexpected(Error{"no screen to centre the window on"});
    content = ns_rect(centred_content_rect(screens.front(), window.inner_size));
  }
  NSWindow* created = [[VornakeWindow alloc] initWithContentRect:content
                                                       styleMask:style
                                                         backing:NSBackingStoreBuffered
                                                           defer:NO];
  if (created == nil) return std::unexpected(Error{"cannot create a window"});
  // The window shell owns the window; AppKit must not release it when it closes.
  created.releasedWhenClosed = NO;
  // The title is fixed: the page's title is never connected to it.
  created.title = ns_string(window.title);
  created.contentMinSize = NSMakeSize(window.min_inner_size.width, window.min_inner_size.height);
  auto view = WebViewCocoa::create(web_view, schemes, window.label);
  if (!view) return std::unexpected(view.error());
  // The shell keeps its own window state: AppKit's restoration would bring back a second
  // account of the same window at launch.
  created.restorable = NO;
  // The View menu's Enter Full Screen, and a full-screen window state, take the window to a
  // space of its own.
  created.collectionBehavior =
      created.collectionBehavior | NSWindowCollectionBehaviorFullScreenPrimary;
  // The web view is the window's whole content, and has the keyboard from the start: typing and
  // the Edit menu reach the page before any click.
  WKWebView* page = (*view)->native();
  created.contentView = page;
  created.initialFirstResponder = page;
  [created makeFirstResponder:page];
  return std::unique_ptr<WindowCocoa>(
      new WindowCocoa(window.label, created, std::move(*view), std::move(closed)));
}

WindowCocoa::WindowCocoa(std::string label, NSWindow* window,
                         std::unique_ptr<WebViewCocoa> web_view, std::function<void()> closed)
    : label_(std::move(label)),
      window_(window),
      web_view_(std::move(web_view)),
      closed_(std::move(closed)) {
  delegate_ = [[VornakeWindowDelegate alloc] initWithWindow:this];
  window_.delegate = delegate_;
  listeners_.know(inner_size().value_or(PhysicalSize{}));
  listeners_.know(outer_position().value_or(PhysicalPosition{}));
}

WindowCocoa::~WindowCocoa() {
  // Nothing reaches this object once it has gone; a window still open closes with it.
  window_.delegate = nil;
  if (!closing_) {
    [window_ close];
    return;
  }
  // AppKit is still inside its close of the window, which told this object that it was closing:
  // the window and its delegate, which only this object holds, are let go of once the close has
  // returned.
  NSWindow* window = window_;
  id<NSWindowDelegate> delegate = delegate_;
  dispatch_async(dispatch_get_main_queue(), ^{
    static_cast<void>(window);
    static_cast<void>(delegate);
  });
}

std::expected<PhysicalSize, Error> WindowCocoa::inner_size() const {
  const NSRect content = [window_ contentRectForFrameRect:window_.frame];
  return to_physical({content.size.width, content.size.height}, window_.backingScaleFactor);
}

std::expected<PhysicalPosition, Error> WindowCocoa::outer_position() const {
  return platform::outer_position(main_screen(connected_screens(), window_.frame),
                                  appkit_rect(window_.frame), window_.backingScaleFactor);
}

std::expected<bool, Error> WindowCocoa::is_maximized() const { return window_.isZoomed; }

std::expected<bool, Error> WindowCocoa::is_minimized() const { return window_.isMiniaturized; }

std::expected<bool, Error> WindowCocoa::is_visible() const { return window_.isVisible; }

std::expected<bool, Error> WindowCocoa::is_decorated() const {
  return has_style(window_, NSWindowStyleMaskTitled);
}

std::expected<bool, Error> WindowCocoa::is_resizable() const {
  return has_style(window_, NSWindowStyleMaskResizable);
}

std::expected<bool, Error> WindowCocoa::is_fullscreen() const {
  return fullscreen_when_shown_.value_or(has_style(window_, NSWindowStyleMaskFullScreen));
}

std::expected<std::vector<Monitor>, Error> WindowCocoa::monitors() const {
  const std::vector<AppKitScreen> screens = connected_screens();
  std::vector<Monitor> found;
  for (const AppKitScreen& screen : screens) {
    found.push_back({physical_area(screens.front(), screen)});
  }
  return found;
}

// Only the decorations change: the resize bar stays as it is, and so does the full-screen bit,
// which AppKit owns.
std::expected<void, Error> WindowCocoa::set_decorations(bool decorated) {
  const NSWindowStyleMask kept =
      window_.styleMask & (NSWindowStyleMaskResizable | NSWindowStyleMaskFullScreen);
  window_.styleMask = kept | (decorated ? framed_style : NSWindowStyleMaskBorderless);
  return {};
}

std::expected<void, Error> WindowCocoa::set_outer_position(PhysicalPosition position) {
  const std::vector<AppKitScreen> screens = connected_screens();
  const NSSize size = window_.frame.size;
  const AppKitRect frame =
      frame_at(main_screen(screens, window_.frame), screens, position, {size.width, size.height});
  // Asked for, so known: the move it causes reports nothing.
  listeners_.know(position);
  [window_ setFrameOrigin:NSMakePoint(frame.x, frame.y)];
  return {};
}

std::expected<void, Error> WindowCocoa::set_inner_size(PhysicalSize size) {
  const LogicalSize content = to_logical(size, window_.backingScaleFactor);
  listeners_.know(size);
  [window_ setContentSize:NSMakeSize(content.width, content.height)];
  return {};
}

std::expected<void, Error> WindowCocoa::maximize() {
  if (!window_.isZoomed) [window_ zoom:nil];
  return {};
}

// AppKit takes a window to full screen only once it is on screen: until then the mode waits
// for the window to be shown.
std::expected<void, Error> WindowCocoa::set_fullscreen(bool fullscreen) {
  if (!window_.isVisible) {
    fullscreen_when_shown_ = fullscreen;
    return {};
  }
  if (has_style(window_, NSWindowStyleMaskFullScreen) != fullscreen) {
    [window_ toggleFullScreen:nil];
  }
  return {};
}

std::expected<void, Error> WindowCocoa::show() {
  [window_ orderFront:nil];
  return shown();
}

std::expected<void, Error> WindowCocoa::set_focus() {
  [NSApp activateIgnoringOtherApps:YES];
  [window_ makeKeyAndOrderFront:nil];
  return shown();
}

std::expected<void, Error> WindowCocoa::shown() {
  const std::optional<bool> fullscreen = std::exchange(fullscreen_when_shown_, std::nullopt);
  return fullscreen ? set_fullscreen(*fullscreen) : std::expected<void, Error>{};
}

void WindowCocoa::moved() {
  if (const auto position = outer_position()) listeners_.moved(*position);
}

void WindowCocoa::resized() {
  if (const auto size = inner_size()) listeners_.resized(*size);
}

void WindowCocoa::close_requested() { listeners_.close_requested(); }

void WindowCocoa::closed() {
  closing_ = true;
  // The handler may destroy this object, so it runs from a local copy.
  auto closed = std::move(closed_);
  if (closed) closed();
}

}  // namespace vornake::platform::cocoa
