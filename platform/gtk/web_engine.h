#pragma once

#include "platform/gtk/gobject_ptr.h"

#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace platform::gtk {

// The engine's objects behind one page area, made in the order the engine needs them:
// website data (kept in memory only), the context with the web-process sandbox on, the
// view. The engine's security settings are left as they are.
class WebEngine {
public:
    // Fails with platform::Error when the engine cannot be set up.
    WebEngine();
    ~WebEngine();

    WebKitWebContext* context() const;
    WebKitWebView* view() const;
    Gtk::Widget& widget();

private:
    GObjectPtr<WebKitWebsiteDataManager> dataManager;
    GObjectPtr<WebKitWebContext> context_;
    std::unique_ptr<Gtk::Widget> viewWidget;  // owns the view
};

}  // namespace platform::gtk
