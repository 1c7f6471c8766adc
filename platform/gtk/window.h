// A top-level window whose whole content is one web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <expected>
#include <functional>
#include <memory>

#include "platform/application.h"
#include "platform/gtk/gobject_ptr.h"

namespace vornake::platform::gtk {

class Window {
 public:
  // Creates the window and its web view in `context`, shows and focuses it. `destroyed` runs
  // when the native window is destroyed (the user closed it); it may destroy this object.
  static std::expected<std::unique_ptr<Window>, Error> create(const WindowSettings& window,
                                                              const WebViewSettings& web_view,
                                                              WebKitWebContext* context,
                                                              std::function<void()> destroyed);

  // Destroys the native window unless it is already being destroyed; `destroyed` does not run.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

 private:
  Window(GObjectPtr<GtkWindow> window, std::function<void()> destroyed);
  static void on_destroy(GtkWidget* widget, gpointer self);

  GObjectPtr<GtkWindow> window_;
  std::function<void()> destroyed_;
  gulong destroy_handler_ = 0;
};

}  // namespace vornake::platform::gtk
