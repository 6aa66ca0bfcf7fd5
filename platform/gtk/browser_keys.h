#pragma once

#include <gtkmm/window.h>
#include <sigc++/connection.h>

namespace platform::gtk {

class ComboBox;
class WebBrowser;

// The keys every browser has, wherever the focus is: Alt+Left and Alt+Right go back and
// forward, F5 and Ctrl+R reload, Escape stops a load, Ctrl+L selects the address. The
// window sees them before the focused control; Escape goes on to that control too.
class BrowserKeys {
public:
    BrowserKeys(Gtk::Window& top, WebBrowser& browser, ComboBox& address);
    ~BrowserKeys();
    BrowserKeys(const BrowserKeys&) = delete;
    BrowserKeys& operator=(const BrowserKeys&) = delete;

private:
    // True when the key was taken and goes no further.
    bool onKeyPress(GdkEventKey* key);
    void selectAddress();

    WebBrowser& browser;
    ComboBox& address;
    guint32 passedTime = GDK_CURRENT_TIME;  // of the last key passed on
    sigc::connection pressed;
};

}  // namespace platform::gtk
