// Owning pointers for GLib references: a GObject reference, dropped with g_object_unref, a
// GBytes reference, dropped with g_bytes_unref, and a string that GLib allocated, released
// with g_free.
#pragma once

#include <glib-object.h>

#include <memory>

namespace vornake::platform::gtk {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one reference to a GObject.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes a reference to `object` (sinking it if it is floating) and owns that reference.
template <typename T>
GObjectPtr<T> take_ref(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref_sink(object)));
}

struct GBytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};

using GCharPtr = std::unique_ptr<gchar, GFree>;

}  // namespace vornake::platform::gtk
