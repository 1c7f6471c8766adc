// The identity record's values, the configuration values it gives the window shell, the
// packaging configuration, and the default window icon embedded at build time.
#include "identity/identity.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/identity/opaque_image.h"

namespace vornake::identity {
namespace {

IdentityRecord record() { return IdentityRecord::build().value(); }

TEST(IdentityRecord, HoldsTheIdentity) {
  const auto identity = record();
  struct Field {
    std::string_view name;
    std::string actual;
    std::string_view expected;
  };
  const Field fields[] = {
      {"product name", std::string(identity.product_name()), "Vornake"},
      {"version text", std::string(identity.version_text()), "0.1.0"},
      {"version, parsed and written again", identity.version().to_string(), "0.1.0"},
      {"identifier", std::string(identity.identifier()), "com.vornake.desktop"},
      {"description", std::string(identity.description()), "Vornake in a native macOS shell."},
      {"package name", std::string(identity.package_name()), "vornake-desktop"},
      {"authors", std::string(identity.authors()), "Vornake"},
      {"macOS minimum system version", std::string(identity.macos_minimum_system_version()),
       "10.13"},
  };
  for (const auto& field : fields) EXPECT_EQ(field.actual, field.expected) << field.name;

  EXPECT_EQ(identity.version(), (SemanticVersion{0, 1, 0, "", ""}));
  EXPECT_EQ(
      std::vector(identity.icon_list().begin(), identity.icon_list().end()),
      (std::vector<std::string_view>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                     "icons/icon.icns", "icons/icon.ico"}));
  const auto layout = identity.disk_image_layout();
  EXPECT_EQ(layout.window, (Size{.width = 660, .height = 400}));
  EXPECT_EQ(layout.app_icon, (Point{.x = 180, .y = 170}));
  EXPECT_EQ(layout.applications_link, (Point{.x = 480, .y = 170}));
}

TEST(IdentityRecord, OffersThePageOnlyTheAppAndTheBridge) {
  const auto identity = record();
  struct Count {
    std::string_view name;
    std::size_t actual;
  };
  const Count counts[] = {
      {"declared windows", identity.declared_window_count()},
      {"assets", identity.asset_count()},
      {"asset content-security hashes", identity.asset_csp_hash_count()},
      {"per-module settings", identity.module_setting_count()},
      {"granted page commands", identity.granted_page_commands().size()},
  };
  for (const auto& count : counts) EXPECT_EQ(count.actual, 0u) << count.name;

  struct Flag {
    std::string_view name;
    bool actual;
  };
  const Flag flags[] = {
      {"freezes page prototypes", identity.freezes_page_prototypes()},
      {"injects a global page API", identity.injects_global_page_api()},
      {"offers a local file protocol", identity.offers_local_file_protocol()},
      {"has a tray icon", identity.has_tray_icon()},
      {"uses private macOS window features", identity.uses_private_macos_window_features()},
  };
  for (const auto& flag : flags) EXPECT_FALSE(flag.actual) << flag.name;

  const auto metadata = identity.bundle_metadata();
  struct Absent {
    std::string_view name;
    std::optional<std::string_view> actual;
  };
  const Absent absents[] = {
      {"start page source", identity.start_page_source()},
      {"release content security policy", identity.release_content_security_policy()},
      {"development content security policy", identity.development_content_security_policy()},
      {"publisher", metadata.publisher},
      {"copyright", metadata.copyright},
      {"category", metadata.category},
      {"homepage", metadata.homepage},
      {"short description", metadata.short_description},
      {"long description", metadata.long_description},
  };
  for (const auto& absent : absents) EXPECT_EQ(absent.actual, std::nullopt) << absent.name;

  EXPECT_EQ(identity.bridge_pattern(), BridgePattern::brownfield);
}

TEST(IdentityRecord, DefaultWindowIconIsOpaqueWithWhiteCorners) {
  const auto icon = record().default_window_icon();
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  ASSERT_EQ(icon.rgba.size(), 4096u);

  EXPECT_EQ(opacity_faults(icon.rgba, 32), std::vector<std::string>{});
}

}  // namespace
}  // namespace vornake::identity
