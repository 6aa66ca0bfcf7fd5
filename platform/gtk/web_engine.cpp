/*
 * Builds the WebKit objects for one page area in the constructor and afterwards only hands them
 * out through accessors.
 */
#include "platform/gtk/web_engine.h"

#include "platform/error.h"

namespace platform::gtk {

WebEngine::WebEngine()
    : dataManager(webkit_website_data_manager_new_ephemeral()),
      context_(dataManager ? webkit_web_context_new_with_website_data_manager(dataManager.get())
                           : nullptr) {
    // A null data manager also leaves the context null, so this one check covers both failures.
    if (!context_) throw platform::Error("The browser component cannot be set up");
    // Before the first web process starts, or it has no effect.
    webkit_web_context_set_sandbox_enabled(context_.get(), TRUE);
    GtkWidget* view = webkit_web_view_new_with_context(context_.get());
    if (!view) throw platform::Error("The browser component cannot be set up");
    viewWidget.reset(Glib::wrap(view));
}

// Members go in reverse order of declaration: the view first, then its context, then the website
// data.
WebEngine::~WebEngine() = default;

WebKitWebContext* WebEngine::context() const { return context_.get(); }

WebKitWebView* WebEngine::view() const { return WEBKIT_WEB_VIEW(viewWidget->gobj()); }

Gtk::Widget& WebEngine::widget() { return *viewWidget; }

}  // namespace platform::gtk
