#include "platform/cocoa/menu_cocoa.h"

#import <AppKit/AppKit.h>

#include <string>

#include "platform/cocoa/strings_cocoa.h"

// Opens the standard about panel with the name and version of the About entry it is the
// target of. The other entries send their actions to the first responder.
@interface VornakeAboutTarget : NSObject
- (instancetype)initWithName:(NSString*)name version:(NSString*)version;
- (void)showAbout:(id)sender;
@end

@implementation VornakeAboutTarget {
  NSString* _name;
  NSString* _version;
}

- (instancetype)initWithName:(NSString*)name version:(NSString*)version {
  if ((self = [super init])) {
    _name = name;
    _version = version;
  }
  return self;
}

// The version shows once: without a build version of its own, AppKit would add the bundle's
// CFBundleVersion in parentheses, the same number again.
- (void)showAbout:(id)sender {
  NSMutableDictionary* options = [NSMutableDictionary dictionary];
  if (_name != nil) options[NSAboutPanelOptionApplicationName] = _name;
  if (_version != nil) {
    options[NSAboutPanelOptionApplicationVersion] = _version;
    options[NSAboutPanelOptionVersion] = @"";
  }
  [NSApp orderFrontStandardAboutPanelWithOptions:options];
}

@end

// The target of every entry the menu model disables. AppKit enables a menu's entries by asking
// their targets, and ignores an entry's own enabled flag while doing so; the menus do it
// automatically, so that standard entries such as Copy follow the first responder. This target
// always answers no, so a disabled entry shows disabled and its key equivalent does nothing.
@interface VornakeDisabledEntryTarget : NSObject
- (void)disabledEntry:(id)sender;
- (BOOL)validateMenuItem:(NSMenuItem*)menuItem;
@end

@implementation VornakeDisabledEntryTarget

- (void)disabledEntry:(id)sender {
}

- (BOOL)validateMenuItem:(NSMenuItem*)menuItem {
  return NO;
}

@end

namespace vornake::platform::cocoa {

namespace {

NSString* optional_string(const std::optional<std::string>& text) {
  return text ? ns_string(*text) : nil;
}

NSEventModifierFlags modifier_mask(const MenuModifiers& modifiers) {
  NSEventModifierFlags mask = 0;
  if (modifiers.command) mask |= NSEventModifierFlagCommand;
  if (modifiers.shift) mask |= NSEventModifierFlagShift;
  if (modifiers.option) mask |= NSEventModifierFlagOption;
  if (modifiers.control) mask |= NSEventModifierFlagControl;
  return mask;
}

NSMenuItem* make_item(const MenuEntry& entry, VornakeDisabledEntryTarget* disabled,
                      NSMutableArray* targets) {
  if (entry.kind == MenuEntryKind::separator) return [NSMenuItem separatorItem];
  NSString* key = entry.key_equivalent ? ns_string(std::string(1, entry.key_equivalent->key)) : @"";
  SEL action =
      entry.native_action.empty() ? nullptr : NSSelectorFromString(ns_string(entry.native_action));
  NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:ns_string(entry.title)
                                                action:action
                                         keyEquivalent:key];
  if (entry.key_equivalent) {
    item.keyEquivalentModifierMask = modifier_mask(entry.key_equivalent->modifiers);
  }
  item.enabled = entry.enabled;
  if (entry.kind == MenuEntryKind::about) {
    const AboutMetadata about = entry.about.value_or(AboutMetadata{});
    VornakeAboutTarget* target =
        [[VornakeAboutTarget alloc] initWithName:optional_string(about.name)
                                         version:optional_string(about.version)];
    [targets addObject:target];
    item.target = target;
    item.action = @selector(showAbout:);
  } else if (entry.kind == MenuEntryKind::services) {
    NSMenu* services = [[NSMenu alloc] initWithTitle:ns_string(entry.title)];
    item.submenu = services;
    [NSApp setServicesMenu:services];
  }
  if (!entry.enabled) {
    item.target = disabled;
    item.action = @selector(disabledEntry:);
  }
  return item;
}

}  // namespace

NSArray* install_main_menu(const MenuModel& menu) {
  VornakeDisabledEntryTarget* disabled = [[VornakeDisabledEntryTarget alloc] init];
  NSMutableArray* targets = [NSMutableArray arrayWithObject:disabled];
  NSMenu* bar = [[NSMenu alloc] initWithTitle:@""];
  // The bar's items only hold the submenus: each is enabled as its submenu's model says.
  bar.autoenablesItems = NO;
  for (const Submenu& submenu : menu.submenus) {
    NSMenu* shown = [[NSMenu alloc] initWithTitle:ns_string(submenu.title)];
    for (const MenuEntry& entry : submenu.entries) {
      [shown addItem:make_item(entry, disabled, targets)];
    }
    NSMenuItem* holder = [[NSMenuItem alloc] initWithTitle:ns_string(submenu.title)
                                                    action:nullptr
                                             keyEquivalent:@""];
    holder.enabled = submenu.enabled;
    holder.submenu = shown;
    [bar addItem:holder];
    if (submenu.identifier == windows_menu_identifier) [NSApp setWindowsMenu:shown];
    if (submenu.identifier == help_menu_identifier) [NSApp setHelpMenu:shown];
  }
  [NSApp setMainMenu:bar];
  return targets;
}

}  // namespace vornake::platform::cocoa
