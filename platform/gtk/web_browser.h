#pragma once

#include "platform/browser.h"
#include "platform/events.h"
#include "platform/gtk/control_area.h"

#include <gtkmm/widget.h>

namespace platform::gtk {

// The page area on a WebKitWebView with ephemeral website data and the engine's
// sandbox on. Raises NavigateComplete2 and StatusTextChange on `events`.
class WebBrowser final : public platform::Browser {
public:
    // Fails with platform::Error when the engine cannot be set up.
    WebBrowser(ControlArea& area, platform::Events& events);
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

private:
    // (the browser code's own members)
};

}  // namespace platform::gtk
