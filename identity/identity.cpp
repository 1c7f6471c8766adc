// The identity record. The identity values come from identity/CMakeLists.txt through a
// generated header; the configuration values and the packaging configuration are fixed here.
#include "identity/identity.h"

#include <utility>

#include "identity/default_window_icon.h"
#include "identity_values.h"

namespace vornake::identity {

IdentityRecord::IdentityRecord(SemanticVersion version) : version_(std::move(version)) {}

std::expected<IdentityRecord, std::string> IdentityRecord::build() {
  auto version = SemanticVersion::parse(values::kVersion);
  if (!version) {
    return std::unexpected("version \"" + std::string(values::kVersion) + "\": " + version.error());
  }
  return IdentityRecord(*std::move(version));
}

std::string_view IdentityRecord::product_name() const { return values::kProductName; }
std::string_view IdentityRecord::version_text() const { return values::kVersion; }
const SemanticVersion& IdentityRecord::version() const { return version_; }
std::string_view IdentityRecord::identifier() const { return values::kIdentifier; }
std::string_view IdentityRecord::description() const { return values::kDescription; }
std::string_view IdentityRecord::package_name() const { return values::kPackageName; }
std::string_view IdentityRecord::authors() const { return values::kAuthors; }
std::span<const std::string_view> IdentityRecord::icon_list() const { return values::kIconList; }
WindowIcon IdentityRecord::default_window_icon() const { return embedded_default_window_icon(); }

// The window shell offers the page the app address in one window and the bridge, nothing else:
// no local content, no extra page API, no tray icon, no granted commands.
std::size_t IdentityRecord::declared_window_count() const { return 0; }
std::optional<std::string_view> IdentityRecord::start_page_source() const { return {}; }
std::size_t IdentityRecord::asset_count() const { return 0; }
std::size_t IdentityRecord::asset_csp_hash_count() const { return 0; }
std::optional<std::string_view> IdentityRecord::release_content_security_policy() const {
  return {};
}
std::optional<std::string_view> IdentityRecord::development_content_security_policy() const {
  return {};
}
bool IdentityRecord::freezes_page_prototypes() const { return false; }
bool IdentityRecord::injects_global_page_api() const { return false; }
BridgePattern IdentityRecord::bridge_pattern() const { return BridgePattern::brownfield; }
bool IdentityRecord::offers_local_file_protocol() const { return false; }
bool IdentityRecord::has_tray_icon() const { return false; }
bool IdentityRecord::uses_private_macos_window_features() const { return false; }
std::size_t IdentityRecord::module_setting_count() const { return 0; }
std::span<const std::string_view> IdentityRecord::granted_page_commands() const { return {}; }
BundleMetadata IdentityRecord::bundle_metadata() const { return {}; }

std::string_view IdentityRecord::macos_minimum_system_version() const { return "10.13"; }
DiskImageLayout IdentityRecord::disk_image_layout() const {
  return {.window = {.width = 660, .height = 400},
          .app_icon = {.x = 180, .y = 170},
          .applications_link = {.x = 480, .y = 170}};
}

}  // namespace vornake::identity
