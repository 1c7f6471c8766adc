// Where GTK, WebKitGTK or the window manager behave otherwise than the shell needs, and what
// the backend does about it. Each entry says why, and when it can go.
//
// Handled in code below:
// - end_process_after_exit_event: the process must not run the toolkit's static teardown.
// - send_pending_resize: gtk_window_resize is only sent at the next layout.
// - frame_position_from_x_server: GDK's frame position can be one border width off.
//
// Handled where the behaviour is used, with a comment there:
// - WebKitGTK does not say which frame posted a script message, nor which frame a navigation
//   action is for: the main frame's URL stands in for the posting frame (web_view_gtk.cpp), and a
//   navigation request leaves `main_frame` unset (web_view_handlers_gtk.cpp). Goes when WebKitGTK
//   gains a frame on WebKitNavigationAction and on script messages (the 6.0 API has neither).
// - WebKitGTK's navigation action has no download flag, where WebKit on macOS marks an action
//   that should become a download (shouldPerformDownload): a request from this backend never
//   has `download` set (web_view_handlers_gtk.cpp). A same-origin link with a download
//   attribute arrives as an ordinary navigation, which the navigation handler allows, and then
//   starts a download, which the shell cancels where downloads start (web_context.cpp): the
//   page stays as it was and nothing is written. A link to another host with a download
//   attribute is an ordinary navigation on both platforms, since engines ignore the attribute
//   across origins as the HTML Standard says, and is handed over like any link to another
//   host. Goes when WebKitGTK gains such a flag.
// - WebKitGTK's file chooser request has no flag for a directory input (webkitdirectory):
//   a directory request is never seen (file_chooser.cpp), so such an input gets the ordinary
//   open dialog, where files and not folders can be chosen. Goes with such a flag.
// - WebKitGTK, told to use a response whose type it cannot show (an archive), shows its bytes
//   as text in place of the page, where WebKit on macOS fails the load and leaves the page:
//   the backend ignores such a response when the shell says to show it, so the load fails and
//   the page stays on both (web_view_handlers_gtk.cpp). Permanent.
// - WebKitGTK lets script open windows only with a user gesture by default, where WebKit on
//   macOS lets it always: the shell sets javascript-can-open-windows-automatically from its
//   preferences (web_view_gtk.cpp), so both platforms hand every window.open over. Permanent.
// - WebKitGTK emits load-changed FINISHED after load-failed, reports the load of a page shown
//   with webkit_web_view_load_alternate_html like any other, and shows its own error page
//   after load-failed unless a handler returns TRUE: the backend keeps a record of the main
//   frame's load, so that neither a failed load nor a substitute page is reported as
//   finished, and returns TRUE exactly when the shell showed a substitute page
//   (load_events.cpp). Permanent in the 4.1 API.
// - WebKitGTK reports a navigation the navigation handler cancels before it starts with no
//   load-failed at all, and a redirect it cancels as
//   WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, which the backend reads as
//   a cancelled load, as it does a load that a newer one replaced
//   (WEBKIT_NETWORK_ERROR_CANCELLED; load_events.cpp). Permanent.
// - WebKitGTK, told to sandbox its web processes, starts each under bubblewrap and, where
//   bubblewrap cannot run (no user namespaces, as in some containers), ends the whole process
//   with a fatal error when it starts the first one: the backend runs bubblewrap once before
//   any web process starts and leaves the sandbox off, saying so, when it fails
//   (web_context.cpp). Goes when WebKitGTK falls back, or reports the failure, by itself.
// - WebKitGTK hands a key event the page did not handle (Alt, for one) back to GTK once the
//   web process has answered it, and the web view then lets the next key it gets go by, taking
//   it for that event. A menu that takes the keyboard before the answer comes (Alt, then at
//   once a menu's letter) would get the event instead, and the page would lose the first key
//   typed after the menu closed: an open menu of the bar hands such an event, which is
//   addressed to the window rather than to the menu's grab, on to the web view
//   (menu_bar.cpp). Permanent in the 4.1 API.
// - Xvfb and some X servers mark no monitor primary: the first monitor stands in
//   (monitor.cpp). Permanent.
// - GTK on Wayland can neither place a window nor say where it is: gtk_window_move does
//   nothing, gtk_window_get_position gives back the asked position until the window is shown
//   and the width of GTK's client-side shadow after, and configure events carry 0, 0. There a
//   window says that it does not know its position (frame.cpp, window_gtk.cpp), and the
//   application takes X11 whenever there is an X display (application_gtk.cpp). Permanent:
//   Wayland leaves every window's place to the compositor.
#pragma once

#include <gtk/gtk.h>

#include <expected>

#include "platform/error.h"
#include "platform/geometry.h"

namespace vornake::platform::gtk::quirks {

// Ends the process with status 0 once the exit event has run: _exit, not exit. exit would
// run the static destructors and atexit handlers of WebKit, GTK and GLib while their threads
// still run, and a sanitizer build would report
// the memory they never free as leaks. WebKit's web and network processes end by themselves
// when their connection to this process closes; only the standard streams need flushing.
// Goes if those libraries ever support an orderly teardown.
[[noreturn]] void end_process_after_exit_event();

// GTK sends a window's new size to the window manager only when it next lays the window out,
// after any request that follows: a maximize right after a resize would then keep the old
// size to return to. Sends it now. Permanent in GTK 3.
void send_pending_resize(GtkWindow* window);

// Where the window manager's frame is, asked of the X server: the frame is the window's
// ancestor that is a child of the root window, and X gives its place in one reply, in the
// server's pixels, which are physical. GDK's own answer is the content's place less the
// _NET_FRAME_EXTENTS property, two replies that can straddle a window manager's change of
// both: openbox maximizing a window was seen one border width off. Permanent on X11.
std::expected<PhysicalPosition, Error> frame_position_from_x_server(GdkWindow* window);

}  // namespace vornake::platform::gtk::quirks
