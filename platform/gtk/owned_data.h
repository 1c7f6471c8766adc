// Freeing heap data that GLib holds for the shell (object data, a source's or a signal
// connection's data) when GLib lets go of it.
#pragma once

#include <glib-object.h>

namespace vornake::platform::gtk {

// The GDestroyNotify for data of type T allocated with new.
template <typename T>
void delete_owned(gpointer data) {
  delete static_cast<T*>(data);
}

// The GClosureNotify for a signal connection's data of type T allocated with new.
template <typename T>
void delete_connection_data(gpointer data, GClosure*) {
  delete static_cast<T*>(data);
}

}  // namespace vornake::platform::gtk
