#pragma once

#include "platform/browser.h"
#include "platform/events.h"
#include "platform/gtk/control_area.h"
#include "platform/gtk/download.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/web_engine.h"

#include <gtkmm/widget.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::gtk {

// The page area on a WebKitWebView with ephemeral website data and the engine's
// sandbox on. Raises NavigateComplete2 and StatusTextChange on `events`. A page that
// asks for a new window is shown in this one; a response the engine cannot show is
// offered for saving through `askDestination` (the toolkit's save dialog unless given).
class WebBrowser final : public platform::Browser {
public:
    // Fails with platform::Error when the engine cannot be set up.
    WebBrowser(ControlArea& area, platform::Events& events, SaveDialog askDestination = {});
    ~WebBrowser() override;

    Gtk::Widget& widget();

    void setLeft(Units left) override;
    void setWidth(Units width) override;
    Units top() const override;
    void setTop(Units top) override;
    Units height() const override;
    void setHeight(Units height) override;

    void Navigate(const std::string& address) override;
    std::string LocationName() const override;
    std::string LocationURL() const override;
    void SetFocus() override;

    // The browser's keys (BrowserKeys); each does nothing where there is nothing to do.
    void goBack();
    void goForward();
    void reload();
    void stopLoading();

private:
    // Before a load the view starts itself: the address that changes next is that load's.
    void expectLoad();
    void connectSignals();
    void connect(const char* signal, GCallback callback);

    void loadChanged(WebKitLoadEvent loadEvent);
    void loadFailed(const char* uri, const GError* error);
    void uriChanged();
    void titleChanged();
    void pointerTargetChanged(WebKitHitTestResult* target);
    void openInThisView(WebKitNavigationAction* action);
    bool decideResponse(WebKitPolicyDecision* decision);
    void pageProcessEnded(WebKitWebProcessTerminationReason reason);
    void responsivenessChanged();
    void loadRequested();

    void navigateComplete();
    void statusTextChange(const std::string& text);

    platform::Events& events;
    WebEngine engine;
    Placement placement;
    Downloads downloads;
    // Between the start of a load and its commit: address changes are the load's own.
    bool provisional = false;
    // Between the commit of a load and its end: address changes are the page's own.
    bool committed = false;
    // The load ends without "Done": it failed, or it shows the engine's error page, so
    // that the failure's message stays.
    bool quiet = false;
    // The address whose error page the engine loads next.
    std::string failedUri;
    // The address last asked for, until its load starts.
    std::optional<std::string> requestedUri;
    std::string reportedUri;
    std::string hoveredLink;
    std::optional<std::string> lastStatus;
    std::vector<SignalConnection> connections;  // last, so disconnected first
};

}  // namespace platform::gtk
