// Window state persistence: restores each window's saved geometry and modes when it is
// created, keeps the state cache current while windows move, resize and close, and writes the
// state file when the application exits.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/window.h"
#include "window_state/record.h"
#include "window_state/state_file.h"

namespace vornake::window_state {

// Which parts of a window's state are saved and restored.
enum StateFlag : std::uint32_t {
  size_flag = 1,
  position_flag = 2,
  maximized_flag = 4,
  visible_flag = 8,
  decorated_flag = 16,
  fullscreen_flag = 32,
};
inline constexpr std::uint32_t all_state_flags = 63;

// Every member has an initializer, so that designated initializers may leave any out.
struct Settings {
  std::string identifier{};  // names the application configuration directory
  std::string file_name = ".window-state.json";
  std::uint32_t flags = all_state_flags;
  std::set<std::string> excluded_labels{};                    // neither restored nor tracked
  std::set<std::string> labels_without_initial_restore{};     // tracked, not restored
  std::function<bool(std::string_view key)> window_filter{};  // false: neither
  std::function<std::string(std::string_view label)> label_mapping{};  // label → record key
};

class Persistence {
 public:
  // Loads the state file into a new state cache.
  explicit Persistence(Settings settings);
  // For tests: starts from `cache` instead of the file, and resolves paths with `resolve`.
  Persistence(Settings settings, StateCache cache, std::function<std::optional<Paths>()> resolve);

  // The window-created hook: restores the window unless excluded, makes sure it has a
  // record, and tracks its events.
  void window_created(platform::Window& window);

  // Applies the window's saved record, or records its present state when nothing is saved;
  // shows and focuses it when the record says visible. The position is neither applied nor
  // read for a window that does not know it. Holds the restore guard and the cache
  // throughout. Fails with the first window operation that fails.
  std::expected<void, platform::Error> restore(platform::Window& window, std::uint32_t flags);

  // Updates the record of every open window, then stores the whole cache. Fails with
  // "unknown path" when the home directory cannot be determined.
  std::expected<void, std::string> save_all(std::span<platform::Window* const> open_windows,
                                            std::uint32_t flags);

  // The exit handler: save_all with the configured flags, errors dropped.
  void on_exit(std::span<platform::Window* const> open_windows);

  // A copy of the cache, for tests and diagnostics.
  StateCache cache() const;

 private:
  struct Shared;
  struct Tracker;

  // The label mapping applied to the window's label, or the label itself.
  std::string record_key(const platform::Window& window) const;

  Settings settings_;
  std::shared_ptr<Shared> shared_;  // the cache, its mutex and the restore guard
  std::function<std::optional<Paths>()> resolve_;
};

// Copies the window's present state into `record`, as far as `flags` say; the position only
// from a window that knows it.
std::expected<void, platform::Error> update_from_window(const platform::Window& window,
                                                        Record& record, std::uint32_t flags);

// True when one corner of the saved rectangle, formed with 32-bit wrap-around, lies on the
// monitor (left and top edges inside, right and bottom edges outside).
bool on_monitor(const Record& record, const platform::Monitor& monitor);

}  // namespace vornake::window_state
