#include "platform/gtk/main_thread.h"

#include <glib.h>

#include <utility>

#include "platform/gtk/owned_data.h"

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace vornake::platform::gtk {

namespace {

using Work = std::move_only_function<void()>;

// GLib hands a source to the main loop under a lock of its own, which ThreadSanitizer cannot
// see in a GLib not built with it: the handover of the work is told to it, so that the work
// that one thread wrote and the main thread runs is not taken for a race.
#if defined(__SANITIZE_THREAD__)
void hand_over(Work* work) { __tsan_release(work); }
void take_over(Work* work) { __tsan_acquire(work); }
#else
void hand_over(Work*) {}
void take_over(Work*) {}
#endif

gboolean run_work(gpointer work) {
  take_over(static_cast<Work*>(work));
  (*static_cast<Work*>(work))();
  return G_SOURCE_REMOVE;
}

}  // namespace

// The work is freed on the main thread after it ran, or with its source if it never runs.
void post_to_main_thread(std::move_only_function<void()> work) {
  // g_idle_add_full attaches to the default main context, which is thread-safe to do.
  auto* posted = new Work(std::move(work));
  hand_over(posted);
  g_idle_add_full(G_PRIORITY_DEFAULT, run_work, posted, delete_owned<Work>);
}

// Only the thread that holds the main context, the main loop's while it runs, runs the work at
// once. g_main_context_invoke would also run it at once on whatever thread called it while no
// loop holds the context (before the loop starts, after it has ended), and WebKit must not be
// called there.
void run_on_main_thread(std::move_only_function<void()> work) {
  if (g_main_context_is_owner(g_main_context_default())) {
    work();
  } else {
    post_to_main_thread(std::move(work));
  }
}

}  // namespace vornake::platform::gtk
