#include "platform/gtk/web_view_gtk.h"

#include <utility>
#include <vector>

#include "platform/gtk/owned_data.h"
#include "platform/gtk/web_context.h"
#include "platform/gtk/web_view_handlers_gtk.h"
#include "platform/gtk/web_view_state.h"
#include "url/utf8.h"

namespace vornake::platform::gtk {

namespace {

GObjectPtr<WebKitSettings> make_settings(const WebPreferences& preferences) {
  GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  WebKitSettings* applied = settings.get();
  webkit_settings_set_enable_javascript(applied, preferences.javascript);
  webkit_settings_set_media_playback_requires_user_gesture(
      applied, preferences.media_playback_requires_user_gesture);
  webkit_settings_set_enable_tabs_to_links(applied, preferences.tabs_to_links);
  webkit_settings_set_enable_back_forward_navigation_gestures(applied,
                                                              preferences.back_forward_gestures);
  webkit_settings_set_enable_developer_extras(applied, preferences.developer_extras);
  webkit_settings_set_enable_media_stream(applied, preferences.media_stream);
  webkit_settings_set_enable_mock_capture_devices(applied, preferences.mock_capture_devices);
  webkit_settings_set_javascript_can_open_windows_automatically(
      applied, preferences.javascript_can_open_windows);
  return settings;
}

// A message handler and the handle of the web view whose pages post to it. The user content
// manager owns it; the handle disconnects it before it goes.
struct MessageRoute {
  ScriptMessageHandler entry;
  WebViewGtk* web_view = nullptr;
};

// A posted string as well-formed UTF-8, whole. JSC's conversion to UTF-8 ends at an unpaired
// surrogate (and jsc_value_to_string's text at a NUL), so each unpaired surrogate is first
// made U+FFFD by String.prototype.toWellFormed, as TextEncoder does and as WebKit on macOS
// hands the string over, and the bytes are taken with their length. A JSC without
// toWellFormed gives nothing back: the string is then taken as it is, and well_formed mends
// what that conversion made of a surrogate.
std::string string_text(JSCValue* string) {
  const GObjectPtr<JSCValue> mended(
      jsc_value_object_invoke_method(string, "toWellFormed", G_TYPE_NONE));
  const GBytesPtr bytes(jsc_value_to_string_as_bytes(mended ? mended.get() : string));
  if (!bytes) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  return url::utf8::well_formed({data, size});
}

// A posted value as text: a string as it is, anything else as JSON, whose escapes keep NULs
// and unpaired surrogates within ASCII; nothing for a value JSON cannot write.
std::string message_body(WebKitJavascriptResult* result) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (jsc_value_is_string(value)) return string_text(value);
  const GCharPtr json(jsc_value_to_json(value, 0));
  return json ? std::string(json.get()) : std::string();
}

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  const auto& route = *static_cast<const MessageRoute*>(data);
  // WebKitGTK does not say which frame posted a message. User scripts and the handlers that
  // read the frame run in the main frame only, so the main frame's URL stands in.
  route.entry.handler({.body = message_body(result),
                       .frame_url = route.web_view->url(),
                       .window_label = route.web_view->window_label()},
                      *route.web_view);
}

// A committed page has been shown by a web process, sandboxed if the context sandboxes them.
void on_first_commit(WebKitWebView* web_view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  g_signal_handlers_disconnect_by_func(web_view, reinterpret_cast<gpointer>(on_first_commit),
                                       nullptr);
  remember_sandbox_runs(webkit_web_view_get_context(web_view));
}

GObjectPtr<WebKitUserContentManager> make_user_content(const std::vector<UserScript>& scripts) {
  GObjectPtr<WebKitUserContentManager> manager(webkit_user_content_manager_new());
  for (const UserScript& script : scripts) {
    WebKitUserScript* added =
        webkit_user_script_new(script.source.c_str(),
                               script.main_frame_only ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME
                                                      : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               script.injection == UserScript::Injection::document_start
                                   ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                                   : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END,
                               nullptr, nullptr);
    webkit_user_content_manager_add_script(manager.get(), added);
    webkit_user_script_unref(added);
  }
  return manager;
}

}  // namespace

std::expected<std::unique_ptr<WebViewGtk>, Error> WebViewGtk::create(
    WebKitWebContext* context, const WebViewSettings& settings, const std::string& window_label) {
  const GObjectPtr<WebKitUserContentManager> user_content =
      make_user_content(settings.user_scripts);
  const GObjectPtr<WebKitSettings> engine_settings = make_settings(settings.preferences);
  auto* widget = static_cast<GtkWidget*>(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                      "user-content-manager", user_content.get(),
                                                      "settings", engine_settings.get(), nullptr));
  if (widget == nullptr) {
    return std::unexpected(Error{"cannot create the web view"});
  }
  GObjectPtr<WebKitWebView> web_view = take_ref(WEBKIT_WEB_VIEW(widget));
  keep_cookies_on_disk(context);
  WebViewState& state = attach_state(web_view.get(), window_label, settings.handlers);
  std::unique_ptr<WebViewGtk> created(new WebViewGtk(std::move(web_view), state));
  if (auto routed = created->route_messages(settings.message_handlers); !routed) {
    return std::unexpected(routed.error());
  }
  install_handlers(created->native(), state);
  g_signal_connect(created->native(), "load-changed", G_CALLBACK(on_first_commit), nullptr);
  webkit_web_view_load_uri(created->native(), settings.url.c_str());
  return created;
}

WebViewGtk::WebViewGtk(GObjectPtr<WebKitWebView> web_view, WebViewState& state)
    : web_view_(std::move(web_view)), state_(state) {
  state_.handle = this;
}

WebViewGtk::~WebViewGtk() {
  state_.handle = nullptr;
  // The web view may outlive this handle for a moment; its messages must not reach it.
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(web_view_.get());
  for (const gulong signal : message_signals_) {
    g_signal_handler_disconnect(manager, signal);
  }
}

std::expected<void, Error> WebViewGtk::route_messages(
    const std::vector<ScriptMessageHandler>& handlers) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(web_view_.get());
  for (const ScriptMessageHandler& handler : handlers) {
    if (!webkit_user_content_manager_register_script_message_handler(manager,
                                                                     handler.name.c_str())) {
      return std::unexpected(
          Error{"cannot register the script message handler \"" + handler.name + "\""});
    }
    const std::string signal = "script-message-received::" + handler.name;
    message_signals_.push_back(g_signal_connect_data(
        manager, signal.c_str(), G_CALLBACK(on_script_message), new MessageRoute{handler, this},
        delete_connection_data<MessageRoute>, GConnectFlags{}));
  }
  return {};
}

void WebViewGtk::evaluate_script(const std::string& source,
                                 std::function<void(std::expected<std::string, Error>)> done) {
  using Done = std::function<void(std::expected<std::string, Error>)>;
  if (!done) {
    // Nobody waits for the result: WebKit is asked for none.
    webkit_web_view_evaluate_javascript(web_view_.get(), source.c_str(),
                                        static_cast<gssize>(source.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    return;
  }
  webkit_web_view_evaluate_javascript(
      web_view_.get(), source.c_str(), static_cast<gssize>(source.size()), nullptr, nullptr,
      nullptr,
      [](GObject* object, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<Done> done(static_cast<Done*>(data));
        GError* error = nullptr;
        const GObjectPtr<JSCValue> value(
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error));
        if (!value) {
          std::string text = error != nullptr ? error->message : "the script failed";
          g_clear_error(&error);
          (*done)(std::unexpected(Error{std::move(text)}));
          return;
        }
        const GCharPtr json(jsc_value_to_json(value.get(), 0));
        (*done)(json ? std::string(json.get()) : std::string("null"));
      },
      new Done(std::move(done)));
}

void WebViewGtk::load(const std::string& url) {
  webkit_web_view_load_uri(web_view_.get(), url.c_str());
}

void WebViewGtk::show_substitute_page(const std::string& html, const std::string& url) {
  load_substitute_page(web_view_.get(), state_.load, html, url);
}

namespace {

// Work waiting for its time, and a weak pointer to the web view it is for.
struct LaterWork {
  GWeakRef web_view;
  std::function<void(platform::WebView&)> work;
};

gboolean run_later_work(gpointer data) {
  auto* later = static_cast<LaterWork*>(data);
  const GObjectPtr<WebKitWebView> web_view(
      static_cast<WebKitWebView*>(g_weak_ref_get(&later->web_view)));
  if (web_view) {
    if (const WebViewState* state = state_of(web_view.get()); state && state->handle) {
      later->work(*state->handle);
    }
  }
  return G_SOURCE_REMOVE;
}

void delete_later_work(gpointer data) {
  auto* later = static_cast<LaterWork*>(data);
  g_weak_ref_clear(&later->web_view);
  delete later;
}

}  // namespace

void WebViewGtk::run_later(std::chrono::milliseconds delay,
                           std::function<void(platform::WebView&)> work) {
  auto* later = new LaterWork{.web_view = {}, .work = std::move(work)};
  g_weak_ref_init(&later->web_view, web_view_.get());
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_later_work, later,
                     delete_later_work);
}

const std::string& WebViewGtk::window_label() const { return state_.window_label; }

void WebViewGtk::reload() { webkit_web_view_reload(web_view_.get()); }

void WebViewGtk::go_back() { webkit_web_view_go_back(web_view_.get()); }

void WebViewGtk::go_forward() { webkit_web_view_go_forward(web_view_.get()); }

std::string WebViewGtk::url() const {
  const gchar* uri = webkit_web_view_get_uri(web_view_.get());
  return uri != nullptr ? uri : "";
}

}  // namespace vornake::platform::gtk
