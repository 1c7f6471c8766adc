// The page bridge benchmark's yardstick: the least a GTK + WebKitGTK program does to answer a
// page's requests — one 1440 × 900 window with a web view loading the URL given as the only
// argument, answering both ways a page can reach it, each at once and always the same way:
// - the bridge's custom scheme, registered on its web context, with a fixed reply that has
//   the shape of the shell's refusal of a command (status, headers, JSON body);
// - a script message handler of the bridge's message handler name, answered by evaluating a
//   fixed script in the page that hands it the same refusal.
// What remains of a round trip is WebKit's own cost: the page's fetch or message, the hop to
// this process and back, the reply's reading or running. It closes when its window does.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <string_view>

namespace {

// The shell's refusal of the command "foo": a JSON string.
#define VORNAKE_REFUSAL_JSON R"("Command foo not allowed by ACL")"
constexpr std::string_view refusal_body = VORNAKE_REFUSAL_JSON;
// The message handler's answer: the page's reply function, given the refusal.
constexpr std::string_view message_reply_script =
    "window." VORNAKE_BENCH_MESSAGE_REPLY_FUNCTION "(" VORNAKE_REFUSAL_JSON ")";

// Headers on every reply, as the shell sends them: the page's origin may read the reply and
// its status header. A preflight also learns that any request header is allowed.
void add_reply_headers(SoupMessageHeaders* headers, bool preflight) {
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Access-Control-Expose-Headers",
                              VORNAKE_BRIDGE_REPLY_STATUS_HEADER);
  if (preflight) {
    soup_message_headers_append(headers, "Access-Control-Allow-Headers", "*");
  } else {
    soup_message_headers_append(headers, VORNAKE_BRIDGE_REPLY_STATUS_HEADER, "error");
    soup_message_headers_append(headers, "Content-Type", "application/json");
  }
}

void answer(WebKitURISchemeRequest* request, gpointer) {
  const bool preflight =
      g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "OPTIONS") == 0;
  const std::string_view body = preflight ? std::string_view{} : refusal_body;
  GInputStream* stream = g_memory_input_stream_new_from_data(body.data(), body.size(), nullptr);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(
      response, preflight ? "application/octet-stream" : "application/json");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  add_reply_headers(headers, preflight);
  // Takes the headers over.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// The message itself is not read: every message gets the same answer.
void answer_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer web_view) {
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(web_view), message_reply_script.data(),
                                      static_cast<gssize>(message_reply_script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    g_printerr("usage: %s URL\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  // The scheme must be known before the first web view of the context exists.
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, VORNAKE_BRIDGE_SCHEME, answer, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(
      webkit_web_context_get_security_manager(context), VORNAKE_BRIDGE_SCHEME);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* web_view = webkit_web_view_new_with_context(context);
  WebKitUserContentManager* messages =
      webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(web_view));
  webkit_user_content_manager_register_script_message_handler(messages,
                                                              VORNAKE_BRIDGE_MESSAGE_HANDLER);
  g_signal_connect(messages, "script-message-received::" VORNAKE_BRIDGE_MESSAGE_HANDLER,
                   G_CALLBACK(answer_message), web_view);
  gtk_container_add(GTK_CONTAINER(window), web_view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view), argv[1]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
