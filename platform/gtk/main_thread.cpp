#include "platform/gtk/main_thread.h"

#include <glib.h>

#include <utility>

namespace vornake::platform::gtk {

namespace {

gboolean run_work(gpointer work) {
  (*static_cast<std::move_only_function<void()>*>(work))();
  return G_SOURCE_REMOVE;
}

// The work is freed on the main thread after it ran, or with its source if it never runs.
void delete_work(gpointer work) { delete static_cast<std::move_only_function<void()>*>(work); }

}  // namespace

void post_to_main_thread(std::move_only_function<void()> work) {
  // g_idle_add_full attaches to the default main context, which is thread-safe to do.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_work,
                  new std::move_only_function<void()>(std::move(work)), delete_work);
}

void run_on_main_thread(std::move_only_function<void()> work) {
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_work,
                             new std::move_only_function<void()>(std::move(work)), delete_work);
}

}  // namespace vornake::platform::gtk
