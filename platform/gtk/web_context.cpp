#include "platform/gtk/web_context.h"

#include <glib.h>
#include <sys/wait.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gtk/custom_scheme_gtk.h"
#include "platform/gtk/owned_data.h"
#include "platform/gtk/sandbox_answer.h"
#include "platform/gtk/spell_checking.h"
#include "support/child_process.h"
#include "support/message.h"
#include "support/replace_all.h"
#include "support/standard_error.h"

namespace vornake::platform::gtk {

namespace {

using DownloadHandler = std::function<DownloadDecision(const DownloadRequest&)>;

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer handler) {
  const gchar* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  const DownloadDecision decision =
      (*static_cast<const DownloadHandler*>(handler))({.url = uri != nullptr ? uri : ""});
  if (decision == DownloadDecision::cancel) webkit_download_cancel(download);
}

void install_download_handler(WebKitWebContext* context, DownloadHandler handler) {
  if (!handler) return;
  g_signal_connect_data(context, "download-started", G_CALLBACK(on_download_started),
                        new DownloadHandler(std::move(handler)),
                        delete_connection_data<DownloadHandler>, GConnectFlags{});
}

// The bubblewrap WebKitGTK runs each web process under: the path it was built with, not one
// found on PATH.
constexpr const char* bubblewrap = "/usr/bin/bwrap";

// `text` as one line: without the spaces and line breaks at its end, "; " between its lines.
std::string one_line(std::string_view text) {
  std::string line(text.substr(0, text.find_last_not_of(" \t\r\n") + 1));
  support::replace_all(line, "\n", "; ");
  return line;
}

// Asks whether bubblewrap can give a process what WebKit asks of it for a web process: new
// UTS, PID, network and mount namespaces, with /proc and /dev of their own (and, run without
// privileges, a user namespace). Where it cannot (no user namespaces, or a container that
// denies these mounts), WebKit, told to sandbox, aborts the whole process when it starts the
// first web process, so the shell asks before any web process starts, unless an earlier start
// under the same conditions had its answer (sandbox_answer.h). The question runs while WebKit
// sets up the context, which keeps the main thread busy for longer than bubblewrap takes to
// answer.
class BubblewrapProbe {
 public:
  BubblewrapProbe()
      : child_(support::start_child(
            std::vector<std::string>{bubblewrap, "--unshare-uts", "--unshare-pid", "--unshare-net",
                                     "--ro-bind", "/", "/", "--proc", "/proc", "--dev", "/dev",
                                     "--", "/usr/bin/true"},
            support::ChildErrors::capture)) {}
  BubblewrapProbe(const BubblewrapProbe&) = delete;
  BubblewrapProbe& operator=(const BubblewrapProbe&) = delete;
  // Reaps bubblewrap on the paths that never asked.
  ~BubblewrapProbe() {
    if (child_ && child_->pid > 0) static_cast<void>(support::wait_for_child(child_->pid));
  }

  // Whether bubblewrap ran; the error says why not: what it said, or how it ended.
  std::expected<void, std::string> runs() {
    if (!child_) return std::unexpected(one_line(child_.error()));
    const auto said = support::read_to_end(child_->errors.get());
    const auto wait_status = support::wait_for_child(std::exchange(child_->pid, -1));
    if (!wait_status) return std::unexpected(wait_status.error());
    if (WIFEXITED(*wait_status) && WEXITSTATUS(*wait_status) == 0) return {};
    std::string why = said ? one_line(*said) : std::string();
    if (why.empty()) why = "it ended with " + support::describe_ending(*wait_status);
    return std::unexpected(std::move(why));
  }

 private:
  std::expected<support::Child, std::string> child_;
};

// Bubblewrap's answer, kept on the context until a web process has run in the sandbox.
struct PendingAnswer {
  std::filesystem::path file;
  std::string conditions;
};
constexpr const char* pending_answer_key = "vornake-sandbox-answer";

// Web processes run in WebKit's bubblewrap sandbox: they see the system's libraries, fonts
// and devices read-only, the display, the sound server, the cache folder and the folder of the
// context's website data that a web process uses (its media keys; cookies and storage are the
// network process's), each made visible by WebKit itself, and nothing else of the user's
// files; they reach the network only through the network process. Where bubblewrap cannot run
// they run as before, and one line on standard error says so and why. Without a probe, an
// earlier start's answer under the same conditions stands.
void enable_sandbox(WebKitWebContext* context, BubblewrapProbe* probe, PendingAnswer answer) {
  if (probe != nullptr) {
    if (auto runs = probe->runs(); !runs) {
      support::write_to_standard_error(
          support::fill("vornake: the web content sandbox is off: {} cannot run here: {}\n",
                        {bubblewrap, runs.error()}));
      return;
    }
  }
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  g_object_set_data_full(G_OBJECT(context), pending_answer_key,
                         new PendingAnswer(std::move(answer)), delete_owned<PendingAnswer>);
}

// The cookie file's path, on the context until its first web view takes it.
constexpr const char* cookie_file_key = "vornake-cookie-file";

}  // namespace

void remember_sandbox_runs(WebKitWebContext* context) {
  const std::unique_ptr<PendingAnswer> answer(
      static_cast<PendingAnswer*>(g_object_steal_data(G_OBJECT(context), pending_answer_key)));
  if (!answer) return;
  // Without it the next start asks bubblewrap again, as if this were its first.
  if (auto remembered = remember_bubblewrap_ran(answer->file, answer->conditions); !remembered) {
    support::write_to_standard_error(support::fill("vornake: cannot write {}: {}\n",
                                                   {answer->file.string(), remembered.error()}));
  }
}

void keep_cookies_on_disk(WebKitWebContext* context) {
  const GCharPtr file(static_cast<gchar*>(g_object_steal_data(G_OBJECT(context), cookie_file_key)));
  if (!file) return;
  // Without a persistent storage the cookie manager keeps cookies in memory only.
  webkit_cookie_manager_set_persistent_storage(
      webkit_website_data_manager_get_cookie_manager(
          webkit_web_context_get_website_data_manager(context)),
      file.get(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
}

std::filesystem::path data_folder(std::string_view identifier) {
  return std::filesystem::path(g_get_user_data_dir()) / identifier;
}

std::expected<GObjectPtr<WebKitWebContext>, Error> make_web_context(ApplicationSettings& settings) {
  const std::string& identifier = settings.identity.identifier;
  const std::filesystem::path cache_folder =
      std::filesystem::path(g_get_user_cache_dir()) / identifier;
  PendingAnswer answer{.file = cache_folder / "sandbox-check",
                       .conditions = sandbox_conditions(bubblewrap)};
  std::optional<BubblewrapProbe> sandbox_probe;
  if (!take_bubblewrap_answer(answer.file, answer.conditions)) sandbox_probe.emplace();
  const std::filesystem::path data = data_folder(identifier);
  const GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache_folder.c_str(), nullptr));
  if (!data_manager) {
    return std::unexpected(Error{"cannot create the web view's website data manager"});
  }
  GObjectPtr<WebKitWebContext> context(
      webkit_web_context_new_with_website_data_manager(data_manager.get()));
  if (!context) {
    return std::unexpected(Error{"cannot create the web context"});
  }
  g_object_set_data_full(G_OBJECT(context.get()), cookie_file_key,
                         g_strdup((data / "cookies.sqlite").c_str()), g_free);
  enable_sandbox(context.get(), sandbox_probe ? &*sandbox_probe : nullptr, std::move(answer));
  enable_spell_checking(context.get());
  register_schemes(context.get(), std::move(settings.schemes));
  install_download_handler(context.get(), std::move(settings.download));
  return context;
}

}  // namespace vornake::platform::gtk
