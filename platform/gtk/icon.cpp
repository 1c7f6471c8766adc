#include "platform/gtk/icon.h"

#include <gtk/gtk.h>

#include <climits>
#include <cstddef>
#include <string>

#include "platform/gtk/gobject_ptr.h"

namespace vornake::platform::gtk {

namespace {

constexpr int kBytesPerPixel = 4;

bool pixels_match_size(const ApplicationIdentity& identity) {
  // The row length must fit gdk-pixbuf's int rowstride.
  return identity.icon_width > 0 && identity.icon_height > 0 &&
         identity.icon_width <= INT_MAX / kBytesPerPixel &&
         identity.icon_rgba.size() == static_cast<std::size_t>(identity.icon_width) *
                                          kBytesPerPixel *
                                          static_cast<std::size_t>(identity.icon_height);
}

}  // namespace

std::expected<void, Error> set_default_window_icon(const ApplicationIdentity& identity) {
  if (identity.icon_width == 0 && identity.icon_height == 0 && identity.icon_rgba.empty()) {
    return {};
  }
  if (!pixels_match_size(identity)) {
    return std::unexpected(
        Error{"the window icon has " + std::to_string(identity.icon_rgba.size()) +
              " bytes, which is not RGBA for " + std::to_string(identity.icon_width) + " x " +
              std::to_string(identity.icon_height) + " pixels"});
  }
  // The pixbuf keeps a copy of the pixels, as the identity's span may not outlive it.
  auto* pixels =
      static_cast<guchar*>(g_memdup2(identity.icon_rgba.data(), identity.icon_rgba.size()));
  GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_data(
      pixels, GDK_COLORSPACE_RGB, TRUE, 8, identity.icon_width, identity.icon_height,
      identity.icon_width * kBytesPerPixel, [](guchar* copied, gpointer) { g_free(copied); },
      nullptr));
  gtk_window_set_default_icon(icon.get());
  return {};
}

}  // namespace vornake::platform::gtk
