/*
 * Builds a web view in the given context and starts its page, with settings and navigation
 * handlers in place before the load so that they cover the first request too.
 */
#include "platform/gtk/web_view.h"

#include "platform/gtk/navigation.h"

namespace vornake::platform::gtk {

namespace {

void apply_settings(WebKitSettings* settings) {
  webkit_settings_set_enable_javascript(settings, TRUE);
  // FALSE lets a page start sound or video before any click or key press.
  webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
  webkit_settings_set_enable_tabs_to_links(settings, TRUE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
}

}  // namespace

std::expected<GObjectPtr<WebKitWebView>, Error> make_web_view(WebKitWebContext* context,
                                                              const WebViewSettings& settings) {
  GtkWidget* widget = webkit_web_view_new_with_context(context);
  if (widget == nullptr) {
    return std::unexpected(Error{"cannot create the web view"});
  }
  // GTK creates widgets with a floating reference, so ownership is settled here before further
  // use.
  GObjectPtr<WebKitWebView> web_view = take_ref(WEBKIT_WEB_VIEW(widget));
  apply_settings(webkit_web_view_get_settings(web_view.get()));
  install_navigation_handlers(web_view.get(), settings.handlers);
  // The load only begins here; its failure is not among the errors returned.
  webkit_web_view_load_uri(web_view.get(), settings.url.c_str());
  return web_view;
}

}  // namespace vornake::platform::gtk
