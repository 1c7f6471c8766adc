// The shell's fixed answers to what a page asks beyond plain display: devices, file choosers,
// dialogs, downloads, drops, the mouse's extra buttons, and the page's recovery when its
// process ends or the app cannot be reached.
#pragma once

#include <string>

#include "platform/application.h"
#include "platform/web_view_handlers.h"

namespace vornake {

// Whether a page may be granted the camera. On macOS the shell grants every request and the
// system decides: a capture device opens only with the bundle's usage text and entitlement for
// it, which the camera does not have, so the camera stays off there; on Linux nothing stands
// between the page and the device, so requests that include a camera are denied, as the
// bundle has no camera entitlement.
enum class CameraAccess { left_to_system, denied };

// This platform's rule (camera_access_<platform>.cpp).
CameraAccess platform_camera_access();

// Microphone always; the camera as `camera` says.
platform::PermissionDecision answer_media_capture(const platform::MediaCaptureRequest& request,
                                                  CameraAccess camera);

// Notifications, geolocation, pointer lock and the rest: denied, as by a host that never
// asks the user.
platform::PermissionDecision answer_other_permission(const platform::OtherPermissionRequest&);

// The platform's open dialog: files always, several exactly when the input takes several,
// folders when it asks for them.
platform::FileChooserDecision answer_file_chooser(const platform::FileChooserRequest& request);

// Nothing shown: confirm is false, prompt is null, and a page being left is left.
platform::ScriptDialogAnswer answer_script_dialog(const platform::ScriptDialogRequest& request);

// Every drag is the shell's: the page sees none of it and nothing dropped is opened.
platform::DropDecision answer_drop(const platform::DropEvent& event);

// Content is always shown (or fails to show); never saved.
platform::ResponseDecision answer_response(const platform::ResponseRequest&);
platform::DownloadDecision answer_download(const platform::DownloadRequest&);

// Every web-content answer above, the mouse buttons' and the page recovery's, for the main
// window's web view; the navigation and new-window handlers are the caller's.
platform::WebViewHandlers web_content_handlers(std::string app_host, CameraAccess camera);

}  // namespace vornake
