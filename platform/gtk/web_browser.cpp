#include "platform/gtk/web_browser.h"

#include "platform/gtk/address_fixup.h"
#include "platform/gtk/dispatcher.h"

#include <cstring>
#include <optional>

namespace platform::gtk {

namespace {

std::string text(const char* value) { return value ? value : ""; }

// The name of the local folder `uri` stands for, if it is one.
std::optional<std::string> folderName(const std::string& uri) {
    if (!g_str_has_prefix(uri.c_str(), "file:")) return std::nullopt;
    g_autofree char* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    if (!path || !g_file_test(path, G_FILE_TEST_IS_DIR)) return std::nullopt;
    g_autofree char* name = g_filename_display_basename(path);
    return std::string(name);
}

}  // namespace

WebBrowser::WebBrowser(ControlArea& area, platform::Events& events, SaveDialog askDestination)
    : events(events),
      placement(area, engine.widget()),
      downloads(engine.context(),
                askDestination ? std::move(askDestination) : fileChooserSaveDialog(engine.widget()),
                [this](const std::string& status) { statusTextChange(status); }) {
    engine.widget().show();
    connectSignals();
}

WebBrowser::~WebBrowser() = default;

Gtk::Widget& WebBrowser::widget() { return engine.widget(); }

void WebBrowser::setLeft(Units left) { placement.setLeft(left); }
void WebBrowser::setWidth(Units width) { placement.setWidth(width); }
Units WebBrowser::top() const { return placement.top(); }
void WebBrowser::setTop(Units top) { placement.setTop(top); }
Units WebBrowser::height() const { return placement.height(); }
void WebBrowser::setHeight(Units height) { placement.setHeight(height); }

void WebBrowser::Navigate(const std::string& address) {
    requestedUri = addressToUri(address);
    // A page caught in an endless script holds every later load back; the user's new
    // address ends it.
    if (!webkit_web_view_get_is_web_process_responsive(engine.view()))
        webkit_web_view_terminate_web_process(engine.view());
    loadRequested();
}

void WebBrowser::loadRequested() {
    expectLoad();
    webkit_web_view_load_uri(engine.view(), requestedUri->c_str());
}

std::string WebBrowser::LocationName() const {
    const std::string uri = LocationURL();
    // The engine's folder listing is titled with the address; the name is shorter.
    if (auto folder = folderName(uri)) return *folder;
    const char* title = webkit_web_view_get_title(engine.view());
    return title && *title ? std::string(title) : uri;
}

std::string WebBrowser::LocationURL() const { return text(webkit_web_view_get_uri(engine.view())); }

void WebBrowser::SetFocus() { engine.widget().grab_focus(); }

void WebBrowser::goBack() {
    if (!webkit_web_view_can_go_back(engine.view())) return;
    expectLoad();
    webkit_web_view_go_back(engine.view());
}

void WebBrowser::goForward() {
    if (!webkit_web_view_can_go_forward(engine.view())) return;
    expectLoad();
    webkit_web_view_go_forward(engine.view());
}

void WebBrowser::reload() {
    expectLoad();
    webkit_web_view_reload(engine.view());
}

void WebBrowser::stopLoading() { webkit_web_view_stop_loading(engine.view()); }

void WebBrowser::expectLoad() { committed = false; }

void WebBrowser::connect(const char* signal, GCallback callback) {
    connections.emplace_back(engine.view(),
                             g_signal_connect(engine.view(), signal, callback, this));
}

void WebBrowser::connectSignals() {
    connect("load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent loadEvent,
                                           WebBrowser* self) {
                dispatch("load-changed", [&] { self->loadChanged(loadEvent); });
            }));
    connect("load-failed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, const char* uri,
                                          GError* error, WebBrowser* self) -> gboolean {
                dispatch("load-failed", [&] { self->loadFailed(uri, error); });
                return FALSE;  // the engine shows its error page
            }));
    connect("notify::uri", G_CALLBACK(+[](WebKitWebView*, GParamSpec*, WebBrowser* self) {
                dispatch("notify::uri", [&] { self->uriChanged(); });
            }));
    connect("notify::title", G_CALLBACK(+[](WebKitWebView*, GParamSpec*, WebBrowser* self) {
                dispatch("notify::title", [&] { self->titleChanged(); });
            }));
    connect("mouse-target-changed",
            G_CALLBACK(+[](WebKitWebView*, WebKitHitTestResult* target, guint, WebBrowser* self) {
                dispatch("mouse-target-changed", [&] { self->pointerTargetChanged(target); });
            }));
    connect("create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action,
                                     WebBrowser* self) -> GtkWidget* {
                dispatch("create", [&] { self->openInThisView(action); });
                return nullptr;  // never a new window
            }));
    connect("decide-policy", G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type,
                                            WebBrowser* self) -> gboolean {
                if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
                bool decided = false;
                dispatch("decide-policy", [&] { decided = self->decideResponse(decision); });
                return decided;
            }));
    connect("notify::is-web-process-responsive",
            G_CALLBACK(+[](WebKitWebView*, GParamSpec*, WebBrowser* self) {
                dispatch("notify::is-web-process-responsive",
                         [&] { self->responsivenessChanged(); });
            }));
    connect("web-process-terminated",
            G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason,
                           WebBrowser* self) {
                dispatch("web-process-terminated", [&] { self->pageProcessEnded(reason); });
            }));
}

void WebBrowser::loadChanged(WebKitLoadEvent loadEvent) {
    switch (loadEvent) {
    case WEBKIT_LOAD_STARTED:
        requestedUri.reset();
        provisional = true;
        committed = false;
        // The engine's error page for the load that just failed comes as a load of its own.
        quiet = !failedUri.empty() && LocationURL() == failedUri;
        failedUri.clear();
        if (!quiet) statusTextChange("Opening page " + LocationURL() + "...");
        break;
    case WEBKIT_LOAD_REDIRECTED:
        break;
    case WEBKIT_LOAD_COMMITTED:
        provisional = false;
        committed = true;
        navigateComplete();
        break;
    case WEBKIT_LOAD_FINISHED:
        provisional = false;
        committed = false;
        if (!quiet) statusTextChange("Done");
        break;
    }
}

void WebBrowser::loadFailed(const char* uri, const GError* error) {
    // A load replaced by a newer one: the newer one reports.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return;
    provisional = false;
    quiet = true;
    // A load turned into a download: the download reports.
    if (g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return;
    failedUri = text(uri);
    statusTextChange(error ? text(error->message) : "");
}

void WebBrowser::uriChanged() {
    // Outside a load, or after its commit, the page itself changed the address (anchors,
    // the history API). A new load sets the address before it starts.
    const bool inPage = !provisional && (committed || !webkit_web_view_is_loading(engine.view()));
    if (!inPage || LocationURL() == reportedUri) return;
    // The address goes away with an ended page process: no place was reached.
    if (LocationURL().empty()) return;
    navigateComplete();
}

void WebBrowser::titleChanged() {
    // The engine often learns the title after the load has ended; the last status is
    // raised again so that the name shown with it follows the page.
    const char* title = webkit_web_view_get_title(engine.view());
    if (provisional || !title || !*title || !lastStatus) return;
    statusTextChange(std::string(*lastStatus));
}

void WebBrowser::pointerTargetChanged(WebKitHitTestResult* target) {
    const std::string link = webkit_hit_test_result_context_is_link(target)
                                 ? text(webkit_hit_test_result_get_link_uri(target))
                                 : "";
    if (link == hoveredLink) return;
    hoveredLink = link;
    statusTextChange(link);
}

void WebBrowser::openInThisView(WebKitNavigationAction* action) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri || !*uri || std::strcmp(uri, "about:blank") == 0) return;
    webkit_web_view_load_uri(engine.view(), uri);
}

bool WebBrowser::decideResponse(WebKitPolicyDecision* decision) {
    if (webkit_response_policy_decision_is_mime_type_supported(
            WEBKIT_RESPONSE_POLICY_DECISION(decision)))
        return false;
    webkit_policy_decision_download(decision);
    return true;
}

void WebBrowser::responsivenessChanged() {
    // The page stopped answering while an address the user asked for waits on it.
    if (webkit_web_view_get_is_web_process_responsive(engine.view()) || !requestedUri) return;
    webkit_web_view_terminate_web_process(engine.view());
    loadRequested();
}

void WebBrowser::pageProcessEnded(WebKitWebProcessTerminationReason reason) {
    // Ended on purpose, for the load that follows at once.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    // The load under way, if any, ends with the process and reports no more; the next
    // Navigate starts a new process.
    provisional = false;
    committed = false;
    quiet = true;
    failedUri.clear();
    statusTextChange(reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                         ? "The page went away: it used too much memory"
                         : "The page went away: the engine's page process ended");
}

void WebBrowser::navigateComplete() {
    reportedUri = LocationURL();
    dispatch("WebBrowser1_NavigateComplete2",
             [&] { events.WebBrowser1_NavigateComplete2(*this, reportedUri); });
}

void WebBrowser::statusTextChange(const std::string& status) {
    lastStatus = status;
    dispatch("WebBrowser1_StatusTextChange", [&] { events.WebBrowser1_StatusTextChange(status); });
}

}  // namespace platform::gtk
