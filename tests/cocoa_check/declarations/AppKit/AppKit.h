// GNUstep's AppKit, then what the backend uses of Apple's AppKit that GNUstep lacks or declares
// otherwise, as Apple documents it.
#pragma once

#include_next <AppKit/AppKit.h>

// GNUstep has the older mask names only.
typedef NSUInteger NSEventModifierFlags;
static const NSEventModifierFlags NSEventModifierFlagShift = NSShiftKeyMask;
static const NSEventModifierFlags NSEventModifierFlagControl = NSControlKeyMask;
static const NSEventModifierFlags NSEventModifierFlagOption = NSAlternateKeyMask;
static const NSEventModifierFlags NSEventModifierFlagCommand = NSCommandKeyMask;

// GNUstep has no about panel option keys.
typedef NSString* NSAboutPanelOptionKey;
extern NSAboutPanelOptionKey const NSAboutPanelOptionApplicationName;
extern NSAboutPanelOptionKey const NSAboutPanelOptionApplicationVersion;
extern NSAboutPanelOptionKey const NSAboutPanelOptionVersion;

@interface NSApplication (VornakeAppleOnly)
// GNUstep has the policies (NSRunningApplication.h) but cannot set one.
- (BOOL)setActivationPolicy:(NSApplicationActivationPolicy)activationPolicy;
// GNUstep has no Help menu of its own.
- (void)setHelpMenu:(NSMenu*)helpMenu;
@end

@interface NSMenuItem (VornakeAppleOnly)
// GNUstep returns id<NSMenuItem> here.
+ (NSMenuItem*)separatorItem;
@end

// GNUstep reads file URLs from a pasteboard by other means.
extern NSString* const NSPasteboardURLReadingFileURLsOnlyKey;

@interface NSPasteboard (VornakeAppleOnly)
// GNUstep reads a pasteboard's items by type only.
- (NSArray*)readObjectsForClasses:(NSArray<Class>*)classArray
                          options:(NSDictionary<NSString*, id>*)options;
@end

@interface NSWindow (VornakeAppleOnly)
// GNUstep converts between window and screen with other methods.
- (NSPoint)convertPointToScreen:(NSPoint)point;
// GNUstep sets the style mask only when the window is created.
- (void)setStyleMask:(NSWindowStyleMask)styleMask;
// GNUstep has no full screen mode.
- (void)toggleFullScreen:(id)sender;
// GNUstep has neither window tabs (macOS 10.12) nor system window restoration (macOS 10.7).
@property(class) BOOL allowsAutomaticWindowTabbing;
@property(getter=isRestorable) BOOL restorable;
@end
