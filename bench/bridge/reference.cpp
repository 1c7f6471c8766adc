// The page bridge benchmark's yardstick: the least a GTK + WebKitGTK program does to answer a
// page's requests — one 1440 × 900 window with a web view loading the URL given as the only
// argument, answering both ways a page can reach it, each at once with the same refusal:
// - the bridge's custom scheme, registered on its web context, with a fixed reply that has
//   the shape of the shell's refusal of a command (status, headers, JSON body);
// - a script message handler of the bridge's message handler name, answered by evaluating a
//   script in the page that hands the same refusal to the call the message names, as any
//   answer to one of several calls must.
// What remains of a round trip is WebKit's own cost: the page's fetch or message, the hop to
// this process and back, the reply's reading or running. It closes when its window does.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace {

// The shell's refusal of the command "foo": a JSON string.
#define VORNAKE_REFUSAL_JSON R"("Command foo not allowed by ACL")"
constexpr std::string_view refusal_body = VORNAKE_REFUSAL_JSON;
// Where the call's id begins in a message as the bridge writes it.
constexpr std::string_view callback_field = R"("callback":)";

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

// The call a message names: the digits after its "callback" field, as the bridge writes it.
std::string call_id(std::string_view message) {
  const std::size_t field = message.find(callback_field);
  if (field == std::string_view::npos) return "0";
  const std::string_view rest = message.substr(field + callback_field.size());
  return std::string(rest.substr(0, rest.find_first_not_of("0123456789")));
}

// Of the message only the call's id is read, the least an answer to one of several calls
// needs; the answer hands the page's reply function that id and the refusal.
void answer_message(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer web_view) {
  gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
  const std::string script = "window." VORNAKE_BENCH_MESSAGE_REPLY_FUNCTION "(" + call_id(text) +
                             ", " VORNAKE_REFUSAL_JSON ")";
  g_free(text);
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(web_view), script.c_str(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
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
