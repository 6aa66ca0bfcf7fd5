#include "platform/gtk/browser_keys.h"

#include "platform/gtk/dispatcher.h"
#include "platform/gtk/gtk_combo_box.h"
#include "platform/gtk/web_browser.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtkmm/entry.h>

namespace platform::gtk {

namespace {

enum class Action { Back, Forward, Reload, Stop, SelectAddress };

struct Key {
    guint keyval;
    GdkModifierType modifiers;
    Action action;
    // The focused control gets the key as well.
    bool passedOn;
};

constexpr auto none = GdkModifierType(0);

const Key keys[] = {
    {GDK_KEY_Left, GDK_MOD1_MASK, Action::Back, false},
    {GDK_KEY_KP_Left, GDK_MOD1_MASK, Action::Back, false},
    {GDK_KEY_Right, GDK_MOD1_MASK, Action::Forward, false},
    {GDK_KEY_KP_Right, GDK_MOD1_MASK, Action::Forward, false},
    {GDK_KEY_F5, none, Action::Reload, false},
    {GDK_KEY_r, GDK_CONTROL_MASK, Action::Reload, false},
    // Escape is a character key: the address box's KeyPress still sees it.
    {GDK_KEY_Escape, none, Action::Stop, true},
    {GDK_KEY_l, GDK_CONTROL_MASK, Action::SelectAddress, false},
};

const Key* find(const GdkEventKey& event) {
    // Caps Lock, Num Lock and the like do not count.
    const auto modifiers = event.state & gtk_accelerator_get_default_mod_mask();
    const guint keyval = gdk_keyval_to_lower(event.keyval);
    for (const Key& key : keys)
        if (key.keyval == keyval && key.modifiers == modifiers) return &key;
    return nullptr;
}

}  // namespace

BrowserKeys::BrowserKeys(Gtk::Window& top, WebBrowser& browser, ComboBox& address)
    : browser(browser), address(address),
      pressed(top.signal_key_press_event().connect(sigc::mem_fun(*this, &BrowserKeys::onKeyPress),
                                                   false)) {}

BrowserKeys::~BrowserKeys() { pressed.disconnect(); }

bool BrowserKeys::onKeyPress(GdkEventKey* event) {
    const Key* key = find(*event);
    if (!key) return false;
    if (key->passedOn) {
        // The engine hands a key that the page leaves alone back to the window, at times
        // well after the next keys: the same press once more, which must not stop the
        // next load or reach another control.
        if (event->time != GDK_CURRENT_TIME && event->time == passedTime) return true;
        passedTime = event->time;
    }
    dispatch("BrowserKeys", [&] {
        switch (key->action) {
        case Action::Back: browser.goBack(); break;
        case Action::Forward: browser.goForward(); break;
        case Action::Reload: browser.reload(); break;
        case Action::Stop: browser.stopLoading(); break;
        case Action::SelectAddress: selectAddress(); break;
        }
    });
    return !key->passedOn;
}

void BrowserKeys::selectAddress() {
    Gtk::Entry& entry = *address.widget().get_entry();
    entry.grab_focus();
    entry.select_region(0, -1);
}

}  // namespace platform::gtk
