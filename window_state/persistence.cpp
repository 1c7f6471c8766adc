#include "window_state/persistence.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vornake::window_state {

using platform::Error;
using platform::PhysicalPosition;
using platform::PhysicalSize;
using platform::Window;

namespace {

using Status = std::expected<void, Error>;

// A restore holds it from start to end; move and resize handling only tries it. try_lock
// also answers false on the thread that holds it, without touching the mutex: a window may
// report a move from inside a restore's own set_outer_position, and std::mutex::try_lock by
// its owner is undefined.
class RestoreGuard {
 public:
  void lock() {
    mutex_.lock();
    holder_.store(std::this_thread::get_id());
  }
  void unlock() {
    holder_.store(std::thread::id{});
    mutex_.unlock();
  }
  bool try_lock() {
    if (holder_.load() == std::this_thread::get_id() || !mutex_.try_lock()) return false;
    holder_.store(std::this_thread::get_id());
    return true;
  }

  // True while a restore holds the guard; otherwise takes it and releases it at once.
  bool held() {
    if (!try_lock()) return true;
    unlock();
    return false;
  }

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> holder_;
};

bool has(std::uint32_t flags, std::uint32_t any_of) { return (flags & any_of) != 0; }

// A window that cannot tell or take its position is restored and recorded without it: its
// record keeps the position it held (0 in a new one, as for a window never moved), so that a
// later run where windows can be placed finds the last place the window really had.
std::uint32_t usable_flags(const Window& window, std::uint32_t flags) {
  return window.knows_position() ? flags : flags & ~std::uint32_t{position_flag};
}

// A window never reports a negative size; should one come, it counts as zero.
void set_size(Record& record, PhysicalSize size) {
  record.width = static_cast<std::uint32_t>(std::max(size.width, 0));
  record.height = static_cast<std::uint32_t>(std::max(size.height, 0));
}

// A saved side beyond what the window shell can take is given as the largest it can.
PhysicalSize window_size(const Record& record) {
  constexpr std::uint32_t largest = INT_MAX;
  return {static_cast<int>(std::min(record.width, largest)),
          static_cast<int>(std::min(record.height, largest))};
}

// Stores a successful query's value in `field`, or passes its error on.
template <class T>
Status read_into(const std::expected<T, Error>& value, T& field) {
  if (!value) return std::unexpected(value.error());
  field = *value;
  return {};
}

Status read_position(const Window& window, Record& record) {
  PhysicalPosition position;
  Status read = read_into(window.outer_position(), position);
  if (read) {
    record.x = position.x;
    record.y = position.y;
  }
  return read;
}

// Moves the window once for every monitor that the saved rectangle is on; a maximized
// window goes back to where it was before it was maximized.
Status move_onto_monitors(Window& window, const Record& saved) {
  const auto monitors = window.monitors();
  if (!monitors) return std::unexpected(monitors.error());
  const PhysicalPosition target = saved.maximized ? PhysicalPosition{saved.prev_x, saved.prev_y}
                                                  : PhysicalPosition{saved.x, saved.y};
  Status moved;
  for (const auto& monitor : *monitors) {
    if (moved && on_monitor(saved, monitor)) moved = window.set_outer_position(target);
  }
  return moved;
}

Status apply(Window& window, const Record& saved, std::uint32_t flags) {
  Status done;
  if (has(flags, decorated_flag)) done = window.set_decorations(saved.decorated);
  if (done && has(flags, position_flag)) done = move_onto_monitors(window, saved);
  if (done && has(flags, size_flag)) done = window.set_inner_size(window_size(saved));
  if (done && has(flags, maximized_flag) && saved.maximized) done = window.maximize();
  if (done && has(flags, fullscreen_flag)) done = window.set_fullscreen(saved.fullscreen);
  return done;
}

// The window's present state as far as `flags` say, on top of the default record.
std::expected<Record, Error> present_state(const Window& window, std::uint32_t flags) {
  Record record;
  Status read;
  if (has(flags, size_flag)) {
    PhysicalSize size;
    read = read_into(window.inner_size(), size);
    if (read) set_size(record, size);
  }
  if (read && has(flags, position_flag)) read = read_position(window, record);
  if (read && has(flags, maximized_flag)) read = read_into(window.is_maximized(), record.maximized);
  if (read && has(flags, visible_flag)) read = read_into(window.is_visible(), record.visible);
  if (read && has(flags, decorated_flag)) read = read_into(window.is_decorated(), record.decorated);
  if (read && has(flags, fullscreen_flag)) {
    read = read_into(window.is_fullscreen(), record.fullscreen);
  }
  if (!read) return std::unexpected(read.error());
  return record;
}

}  // namespace

struct Persistence::Shared {
  explicit Shared(StateCache loaded) : cache(std::move(loaded)) {}

  RestoreGuard restore_guard;  // always taken before cache_mutex
  std::mutex cache_mutex;
  StateCache cache;
};

// One per tracked window, registered with its events; lives as long as the window's
// listeners, and keeps the cache alive as long.
struct Persistence::Tracker {
  std::shared_ptr<Shared> shared;
  std::string key;
  std::uint32_t flags;
  Window* window;

  void resized(PhysicalSize size) const {
    if (!has(flags, size_flag) || shared->restore_guard.held()) return;
    // Maximized counts only for a window that is both decorated and resizable. Failed
    // queries count as false.
    const bool maximized = window->is_decorated().value_or(false) &&
                           window->is_resizable().value_or(false) &&
                           window->is_maximized().value_or(false);
    if (maximized || window->is_minimized().value_or(false)) return;
    const std::lock_guard lock(shared->cache_mutex);
    if (const auto found = shared->cache.find(key); found != shared->cache.end()) {
      set_size(found->second, size);
    }
  }

  void moved(PhysicalPosition position) const {
    if (!has(flags, position_flag) || shared->restore_guard.held()) return;
    if (window->is_minimized().value_or(false)) return;
    const std::lock_guard lock(shared->cache_mutex);
    if (const auto found = shared->cache.find(key); found != shared->cache.end()) {
      Record& record = found->second;
      record.prev_x = record.x;
      record.prev_y = record.y;
      record.x = position.x;
      record.y = position.y;
    }
  }

  // The window still exists: its last state goes into the cache before it is destroyed.
  void close_requested() const {
    const std::lock_guard lock(shared->cache_mutex);
    if (const auto found = shared->cache.find(key); found != shared->cache.end()) {
      // An error is dropped: whatever was read before it stays.
      static_cast<void>(update_from_window(*window, found->second, flags));
    }
  }
};

Persistence::Persistence(Settings settings)
    : settings_(std::move(settings)),
      shared_(std::make_shared<Shared>(load(settings_.identifier, settings_.file_name))),
      resolve_([identifier = settings_.identifier, file_name = settings_.file_name] {
        return resolve_paths(identifier, file_name);
      }) {}

Persistence::Persistence(Settings settings, StateCache cache,
                         std::function<std::optional<Paths>()> resolve)
    : settings_(std::move(settings)),
      shared_(std::make_shared<Shared>(std::move(cache))),
      resolve_(std::move(resolve)) {}

std::string Persistence::record_key(const Window& window) const {
  if (settings_.label_mapping) return settings_.label_mapping(window.label());
  return std::string(window.label());
}

void Persistence::window_created(Window& window) {
  std::string key = record_key(window);
  if (settings_.excluded_labels.contains(key)) return;
  if (settings_.window_filter && !settings_.window_filter(key)) return;
  if (!settings_.labels_without_initial_restore.contains(key)) {
    // An error is dropped: the window keeps the state it was created with.
    static_cast<void>(restore(window, settings_.flags));
  }
  {
    const std::lock_guard lock(shared_->cache_mutex);
    shared_->cache.try_emplace(key);
  }
  const auto tracker =
      std::make_shared<const Tracker>(Tracker{shared_, std::move(key), settings_.flags, &window});
  window.listen({
      .resized = [tracker](PhysicalSize size) { tracker->resized(size); },
      .moved = [tracker](PhysicalPosition position) { tracker->moved(position); },
      .close_requested = [tracker] { tracker->close_requested(); },
  });
}

std::expected<void, Error> Persistence::restore(Window& window, std::uint32_t requested) {
  const std::string key = record_key(window);
  const std::uint32_t flags = usable_flags(window, requested);
  const std::lock_guard guard_lock(shared_->restore_guard);
  const std::lock_guard cache_lock(shared_->cache_mutex);
  bool show = true;
  if (const auto saved = shared_->cache.find(key);
      saved != shared_->cache.end() && !is_default(saved->second)) {
    if (auto applied = apply(window, saved->second, flags); !applied) return applied;
    show = saved->second.visible;
  } else {
    auto present = present_state(window, flags);
    if (!present) return std::unexpected(present.error());
    shared_->cache.insert_or_assign(key, *present);
  }
  if (!has(flags, visible_flag) || !show) return {};
  if (auto shown = window.show(); !shown) return shown;
  return window.set_focus();
}

std::expected<void, std::string> Persistence::save_all(std::span<Window* const> open_windows,
                                                       std::uint32_t flags) {
  const auto paths = resolve_();
  if (!paths) return std::unexpected("unknown path");
  std::vector<std::pair<std::string, Window*>> keyed;
  keyed.reserve(open_windows.size());
  for (Window* window : open_windows) keyed.emplace_back(record_key(*window), window);

  const std::lock_guard lock(shared_->cache_mutex);
  for (auto& [key, record] : shared_->cache) {
    const auto open = std::ranges::find(keyed, key, &std::pair<std::string, Window*>::first);
    if (open == keyed.end()) continue;
    if (auto updated = update_from_window(*open->second, record, flags); !updated) {
      return std::unexpected(updated.error().text);
    }
  }
  return store(*paths, shared_->cache);
}

void Persistence::on_exit(std::span<Window* const> open_windows) {
  // An error is dropped: there is no one left to tell.
  static_cast<void>(save_all(open_windows, settings_.flags));
}

StateCache Persistence::cache() const {
  const std::lock_guard lock(shared_->cache_mutex);
  return shared_->cache;
}

std::expected<void, Error> update_from_window(const Window& window, Record& record,
                                              std::uint32_t requested) {
  const std::uint32_t flags = usable_flags(window, requested);
  Status read;
  bool maximized = false;
  if (has(flags, size_flag | position_flag | maximized_flag)) {
    read = read_into(window.is_maximized(), maximized);
  }
  bool minimized = false;
  if (read && has(flags, size_flag | position_flag)) {
    read = read_into(window.is_minimized(), minimized);
  }
  if (read && has(flags, maximized_flag)) record.maximized = maximized;
  if (read && has(flags, fullscreen_flag)) {
    read = read_into(window.is_fullscreen(), record.fullscreen);
  }
  if (read && has(flags, decorated_flag)) read = read_into(window.is_decorated(), record.decorated);
  if (read && has(flags, visible_flag)) read = read_into(window.is_visible(), record.visible);
  // A maximized or minimized window's geometry is not the one to come back to.
  const bool normal = !maximized && !minimized;
  if (read && normal && has(flags, size_flag)) {
    PhysicalSize size;
    read = read_into(window.inner_size(), size);
    if (read && size.width > 0 && size.height > 0) set_size(record, size);
  }
  if (read && normal && has(flags, position_flag)) read = read_position(window, record);
  return read;
}

bool on_monitor(const Record& record, const platform::Monitor& monitor) {
  // Corner sums wrap as 32-bit two's complement; unsigned arithmetic makes that defined.
  const auto wrapped = [](std::int32_t origin, std::uint32_t extent) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(origin) + extent);
  };
  // The monitor's far edges cannot overflow in 64 bits.
  const std::int64_t left = monitor.area.position.x;
  const std::int64_t top = monitor.area.position.y;
  const std::int64_t right = left + monitor.area.size.width;
  const std::int64_t bottom = top + monitor.area.size.height;
  const auto lies_on = [&](std::int32_t x, std::int32_t y) {
    return left <= x && x < right && top <= y && y < bottom;
  };
  const std::int32_t far_x = wrapped(record.x, record.width);
  const std::int32_t far_y = wrapped(record.y, record.height);
  return lies_on(record.x, record.y) || lies_on(far_x, record.y) || lies_on(record.x, far_y) ||
         lies_on(far_x, far_y);
}

}  // namespace vornake::window_state
