// The application on AppKit: NSApp's run loop on the main thread, its delegate for the events,
// the main menu, and the windows.
#import <AppKit/AppKit.h>
#include <dispatch/dispatch.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "platform/application.h"
#include "platform/cocoa/menu_cocoa.h"
#include "platform/cocoa/strings_cocoa.h"
#include "platform/cocoa/window_cocoa.h"

namespace vornake::platform::cocoa {
class ApplicationCocoa;
}

// Passes the application's notifications on to its ApplicationCocoa.
@interface VornakeApplicationDelegate : NSObject <NSApplicationDelegate>
- (instancetype)initWithApplication:(vornake::platform::cocoa::ApplicationCocoa*)application;
@end

namespace vornake::platform::cocoa {

class ApplicationCocoa final : public Application {
 public:
  ApplicationCocoa(std::vector<CustomScheme> schemes, NSArray* menu_targets)
      : schemes_(std::move(schemes)), menu_targets_(menu_targets) {
    delegate_ = [[VornakeApplicationDelegate alloc] initWithApplication:this];
    NSApp.delegate = delegate_;
  }

  // The block owns the work, and frees it once it has run, or with the block if it never runs.
  void post(std::function<void()> work) override {
    auto owned = std::make_shared<std::function<void()>>(std::move(work));
    dispatch_async(dispatch_get_main_queue(), ^{
      (*owned)();
    });
  }

  // What the delegate reports.
  void launched() { event_loop_ready(); }
  void terminating() { end_application(); }
  bool reopened(bool has_visible_windows) { return answer_reopen(has_visible_windows); }

 protected:
  std::expected<std::unique_ptr<platform::Window>, Error> make_window(
      const WindowSettings& window, const WebViewSettings& web_view) override {
    auto created = WindowCocoa::create(window, web_view, schemes_,
                                       [this, label = window.label] { window_closed(label); });
    if (!created) return std::unexpected(created.error());
    return std::unique_ptr<platform::Window>(std::move(*created));
  }

  // AppKit ends the process from inside the loop, once the exit event has run (terminating).
  void run_event_loop() override { [NSApp run]; }

  // The Quit entry's path: AppKit asks the delegate, which runs the exit event, then exits.
  void stop_event_loop() override { [NSApp terminate:nil]; }

  [[noreturn]] void end_process() override {
    std::fflush(nullptr);
    std::exit(0);
  }

 private:
  id<NSApplicationDelegate> delegate_;
  // Every web view answers them; registered with each one's configuration.
  std::vector<CustomScheme> schemes_;
  // The menu items' targets, kept here since the items do not keep them.
  [[maybe_unused]] NSArray* menu_targets_;
};

}  // namespace vornake::platform::cocoa

@implementation VornakeApplicationDelegate {
  vornake::platform::cocoa::ApplicationCocoa* _application;
}

- (instancetype)initWithApplication:(vornake::platform::cocoa::ApplicationCocoa*)application {
  if ((self = [super init])) _application = application;
  return self;
}

- (void)applicationDidFinishLaunching:(NSNotification*)notification {
  _application->launched();
}

// The Quit entry and the system's request to terminate alike: the exit event, then AppKit ends
// the process with status 0.
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender {
  _application->terminating();
  return NSTerminateNow;
}

// The application's own rule decides what the last window's closing does.
- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender {
  return NO;
}

// The shell keeps its own window state, and restores no window through AppKit (its windows are
// not restorable); answering keeps AppKit from warning at launch that restoration is not
// secure coding.
- (BOOL)applicationSupportsSecureRestorableState:(NSApplication*)application {
  return YES;
}

// A click on the Dock icon creates no window.
- (BOOL)applicationShouldHandleReopen:(NSApplication*)sender hasVisibleWindows:(BOOL)visible {
  return _application->reopened(visible);
}

@end

namespace vornake::platform {

std::expected<std::unique_ptr<Application>, Error> create_application(
    ApplicationSettings settings) {
  // The window icon is the bundle's. No download delegate is set, so the download handler is
  // never asked: no navigation or response is ever allowed to become a download.
  [NSApplication sharedApplication];
  [NSApp setActivationPolicy:NSApplicationActivationPolicyRegular];
  // One window, no tabs: AppKit would otherwise add the tab bar's entries to the View and
  // Window menus.
  NSWindow.allowsAutomaticWindowTabbing = NO;
  NSArray* menu_targets = @[];
  if (settings.menu) {
    NSRunningApplication* running = [NSRunningApplication currentApplication];
    auto built = settings.menu(cocoa::utf8(running.localizedName));
    if (!built) return std::unexpected(built.error());
    menu_targets = cocoa::install_main_menu(*built);
  }
  return std::make_unique<cocoa::ApplicationCocoa>(std::move(settings.schemes), menu_targets);
}

}  // namespace vornake::platform
