#include "src/web_content/web_content.h"

namespace vornake {

// The bundle's usage texts and entitlements decide what can be opened at all, and the system
// asks the user for what they allow.
CameraAccess platform_camera_access() { return CameraAccess::left_to_system; }

}  // namespace vornake
