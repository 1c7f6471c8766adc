// The one running instance on Linux: GApplication's unique instance on the session bus, and
// the data folder's lock with a socket beside it (platform/instance_lock), which decides where
// there is no session bus or starts do not share one.
#include <gio/gio.h>
#include <glib-unix.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/web_context.h"
#include "platform/instance.h"
#include "platform/instance_lock.h"
#include "support/threads.h"

namespace vornake::platform {

namespace gtk {

namespace {

// The running instance's hold: the data folder's lock with its socket, and, where there is a
// session bus, the application's name on it. A later start on the same bus activates it
// through the bus, whatever that start's data folders (one session bus serves one user's
// session, whose folders are the same for every start in it); a start without the bus, or on
// another bus, finds the lock taken and hands over through the socket. Either way, until the
// event loop runs, later starts wait; before the application listens there is no window to
// present, and the window is presented when it is first shown.
class InstanceClaimGtk final : public InstanceClaim {
 public:
  InstanceClaimGtk(GObjectPtr<GApplication> on_bus, InstanceLock lock)
      : on_bus_(std::move(on_bus)), lock_(std::move(lock)) {
    // Connected before the main loop runs, where activations arrive: GApplication warns about
    // an activation that nobody hears.
    if (on_bus_) g_signal_connect(on_bus_.get(), "activate", G_CALLBACK(on_activate), this);
  }

  void listen(std::function<void()> handed_over) override {
    handed_over_ = std::move(handed_over);
    if (lock_.listening_socket() >= 0) {
      g_unix_fd_add(lock_.listening_socket(), G_IO_IN, on_waiting, this);
    }
  }

  std::string unreachable_because() const override {
    const std::string& why = lock_.unreachable_because();
    if (why.empty() || !on_bus_) return why;
    return why + " (a start on this session bus still is)";
  }

 private:
  static void on_activate(GApplication*, gpointer self) {
    if (const auto& handed_over = static_cast<InstanceClaimGtk*>(self)->handed_over_) {
      handed_over();
    }
  }

  static gboolean on_waiting(gint, GIOCondition, gpointer self) {
    auto* claim = static_cast<InstanceClaimGtk*>(self);
    claim->lock_.answer(claim->handed_over_);
    return G_SOURCE_CONTINUE;
  }

  GObjectPtr<GApplication> on_bus_;
  InstanceLock lock_;
  std::function<void()> handed_over_;
};

// Cancels a cancellable once a time has passed, unless told first that it need not: a
// thread of its own waits, since the calls it bounds block the main thread.
class Deadline {
 public:
  Deadline(GCancellable* cancellable, std::chrono::milliseconds bound)
      : shared_(std::make_shared<Shared>(G_CANCELLABLE(g_object_ref(cancellable)))) {
    // Without the thread, the wait is bounded by D-Bus's own timeout of a call.
    static_cast<void>(support::start_detached_thread("instance", [shared = shared_, bound] {
      std::unique_lock lock(shared->mutex);
      if (!shared->met.wait_for(lock, bound, [&] { return shared->done; })) {
        g_cancellable_cancel(shared->cancellable.get());
      }
    }));
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
  ~Deadline() {
    {
      const std::scoped_lock lock(shared_->mutex);
      shared_->done = true;
    }
    shared_->met.notify_one();
  }

 private:
  struct Shared {
    explicit Shared(GCancellable* cancellable) : cancellable(cancellable) {}
    GObjectPtr<GCancellable> cancellable;
    std::mutex mutex;
    std::condition_variable met;
    bool done = false;
  };
  std::shared_ptr<Shared> shared_;
};

// Whether the session has a bus to register on: one named in the environment, or the user's
// bus in the runtime folder. GLib would otherwise run dbus-launch to start one for the X
// display, on every start, on the path to the first page; the data folder's lock hands over
// between starts without a bus just as well.
bool session_bus_named() {
  if (g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
  const GCharPtr user_bus(g_build_filename(g_get_user_runtime_dir(), "bus", nullptr));
  struct stat found {};
  return ::stat(user_bus.get(), &found) == 0 && S_ISSOCK(found.st_mode) &&
         found.st_uid == ::getuid();
}

// Where the session has a bus: the application registered on it, or, when a start on the same
// bus already runs, the hand-over to it through the bus.
std::expected<std::variant<GObjectPtr<GApplication>, HandedOver>, InstanceError> claim_on_bus(
    std::string_view identifier) {
  GObjectPtr<GApplication> application(
      g_application_new(std::string(identifier).c_str(), G_APPLICATION_DEFAULT_FLAGS));
  if (!application) {
    return std::unexpected(InstanceError{.text = "cannot make the application's bus identity"});
  }
  // A running instance that hangs does not answer a later start's registration.
  const GObjectPtr<GCancellable> cancellable(g_cancellable_new());
  GError* error = nullptr;
  bool registered = false;
  {
    const Deadline deadline(cancellable.get(), hand_over_bound);
    registered = g_application_register(application.get(), cancellable.get(), &error) != FALSE;
  }
  if (!registered) {
    // Cancelled at the bound, or, without the thread that cancels, timed out by D-Bus.
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
                           g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
    std::string text = std::string("cannot register on the session bus: ") + error->message;
    g_error_free(error);
    if (cancelled) return std::unexpected(InstanceError{.kind = InstanceError::Kind::not_answered});
    return std::unexpected(InstanceError{.text = std::move(text)});
  }
  // GApplication runs a start as an instance of its own where the bus cannot be reached.
  GDBusConnection* bus = g_application_get_dbus_connection(application.get());
  if (bus == nullptr) return GObjectPtr<GApplication>();
  if (g_application_get_is_remote(application.get()) == FALSE) return application;
  g_application_activate(application.get());
  // The activation is sent without waiting for a reply: it must have left before we end.
  if (g_dbus_connection_flush_sync(bus, nullptr, &error) == FALSE) {
    std::string text = std::string("cannot hand over on the session bus: ") + error->message;
    g_error_free(error);
    return std::unexpected(InstanceError{.text = std::move(text)});
  }
  return HandedOver{};
}

}  // namespace

}  // namespace gtk

InstanceOutcome claim_instance(std::string_view identifier) {
  const auto started = std::chrono::steady_clock::now();
  gtk::GObjectPtr<GApplication> on_bus;
  if (gtk::session_bus_named()) {
    auto claimed = gtk::claim_on_bus(identifier);
    if (!claimed) return std::unexpected(std::move(claimed.error()));
    if (std::holds_alternative<HandedOver>(*claimed)) return HandedOver{};
    on_bus = std::move(std::get<gtk::GObjectPtr<GApplication>>(*claimed));
  }
  const auto left = std::max(std::chrono::milliseconds(0),
                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                 hand_over_bound - (std::chrono::steady_clock::now() - started)));
  // Where the runtime folder cannot have the socket: a short path in /tmp, whose sticky bit
  // keeps other users from replacing a folder of this user's there.
  const SocketFolders folders{
      .runtime = g_get_user_runtime_dir(),
      .spare = "/tmp/" + std::string(identifier) + "-" + std::to_string(::getuid()),
  };
  auto claimed = claim_or_hand_over(gtk::data_folder(identifier), folders, identifier, left);
  if (!claimed) return std::unexpected(std::move(claimed.error()));
  if (std::holds_alternative<HandedOver>(*claimed)) return HandedOver{};
  return std::make_unique<gtk::InstanceClaimGtk>(std::move(on_bus),
                                                 std::move(std::get<InstanceLock>(*claimed)));
}

}  // namespace vornake::platform
