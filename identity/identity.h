// The application's build-time identity: name, version, identifier, description, icons and
// the configuration values that decide what the window shell offers the page. Immutable once
// built; read through accessors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vornake::identity {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // empty when there is none
  std::string build;        // empty when there is none

  // Parses "MAJOR.MINOR.PATCH[-PRE][+BUILD]" by the rules of Semantic Versioning 2.0.0.
  // A numeric part that does not fit in 64 bits is an error too.
  static std::expected<SemanticVersion, std::string> parse(std::string_view text);
  std::string to_string() const;
  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// RGBA, 8 bits per channel, rows top to bottom.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;
};

// How page script reaches the bridge. Brownfield: directly, through no isolation frame; the
// only pattern the shell offers.
enum class BridgePattern { brownfield };

// Descriptive entries of the bundle; each is absent when not configured.
struct BundleMetadata {
  std::optional<std::string_view> publisher;
  std::optional<std::string_view> copyright;
  std::optional<std::string_view> category;
  std::optional<std::string_view> homepage;
  std::optional<std::string_view> short_description;
  std::optional<std::string_view> long_description;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The disk image's Finder window: its size and where the application and the link to the
// Applications folder sit in it.
struct DiskImageLayout {
  Size window;
  Point app_icon;
  Point applications_link;
};

class IdentityRecord {
 public:
  // Fails only if the built-in version text does not parse.
  static std::expected<IdentityRecord, std::string> build();

  std::string_view product_name() const;
  std::string_view version_text() const;
  const SemanticVersion& version() const;
  std::string_view identifier() const;
  std::string_view description() const;
  std::string_view package_name() const;
  std::string_view authors() const;
  // Paths relative to the project root; read by packaging only.
  std::span<const std::string_view> icon_list() const;
  WindowIcon default_window_icon() const;

  // Configuration values: what the window shell offers the page.
  std::size_t declared_window_count() const;  // start-up creates the main window itself
  std::optional<std::string_view> start_page_source() const;  // absent: the app address loads
  std::size_t asset_count() const;
  std::size_t asset_csp_hash_count() const;
  std::optional<std::string_view> release_content_security_policy() const;
  std::optional<std::string_view> development_content_security_policy() const;
  bool freezes_page_prototypes() const;
  bool injects_global_page_api() const;
  BridgePattern bridge_pattern() const;
  bool offers_local_file_protocol() const;
  bool has_tray_icon() const;
  // Transparent web-view background through private macOS API.
  bool uses_private_macos_window_features() const;
  std::size_t module_setting_count() const;
  std::span<const std::string_view> granted_page_commands() const;
  BundleMetadata bundle_metadata() const;

  // Packaging configuration: read by the packaging step only.
  std::string_view macos_minimum_system_version() const;
  DiskImageLayout disk_image_layout() const;

 private:
  explicit IdentityRecord(SemanticVersion version);
  SemanticVersion version_;
};

}  // namespace vornake::identity
