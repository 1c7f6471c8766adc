#include "src/lib/threads.h"

#include <pthread.h>

#include "src/lib/os_error.h"

namespace vornake {

namespace {

struct ThreadStart {
  const char* name;
  std::function<void()> work;
};

void* thread_main(void* argument) {
  auto* start = static_cast<ThreadStart*>(argument);
  name_current_thread(start->name);
  start->work();
  return nullptr;
}

}  // namespace

void name_current_thread(const char* name) {
#ifdef __APPLE__
  ::pthread_setname_np(name);
#else
  ::pthread_setname_np(::pthread_self(), name);
#endif
}

std::expected<void, std::string> run_on_thread(const char* name, std::size_t stack_size,
                                               std::function<void()> work) {
  pthread_attr_t attributes;
  if (const int error = ::pthread_attr_init(&attributes); error != 0) {
    return std::unexpected(os_error_text(error));
  }
  ThreadStart start{name, std::move(work)};
  pthread_t thread;
  int error = ::pthread_attr_setstacksize(&attributes, stack_size);
  if (error == 0) error = ::pthread_create(&thread, &attributes, thread_main, &start);
  ::pthread_attr_destroy(&attributes);
  if (error != 0) return std::unexpected(os_error_text(error));
  ::pthread_join(thread, nullptr);
  return {};
}

}  // namespace vornake
