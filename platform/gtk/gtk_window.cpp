/*
 * Builds the top-level window from a FormDesign and passes menu clicks and size changes on to
 * Events through dispatch. The constructor connects the signals, packs the menu bar above the
 * control area and shows the parts, and only then sets the default size, which depends on the menu
 * bar's height. Titles and the menu label go through displayText before GTK gets them, and sizes
 * are converted with the screen's resolution at the moment of the call.
 */
#include "platform/gtk/gtk_window.h"

#include "platform/gtk/dispatcher.h"
#include "platform/gtk/display_text.h"
#include "platform/gtk/units.h"

#include <gdkmm/pixbuf.h>

namespace platform::gtk {

// For example, "&Tree_1" becomes "_Tree__1" and "A && B" becomes "A & B". An "&" at the very end
// has no letter to mark and stays as it is.
std::string mnemonicLabel(const std::string& caption) {
    std::string label;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '_') {
            label += "__";
        } else if (caption[i] == '&' && i + 1 < caption.size()) {
            // "&&" is a plain "&"; "&X" makes X the access key.
            label += caption[i + 1] == '&' ? "&" : "_";
            // Steps over the second "&", which would otherwise be read as the start of a new mark.
            if (caption[i + 1] == '&') ++i;
        } else {
            label += caption[i];
        }
    }
    return label;
}

Window::Window(const platform::FormDesign& design, platform::Events& events)
    : events(events), item(mnemonicLabel(displayText(design.menuCaption)), true) {
    top.set_title(displayText(design.title));
    if (!design.iconResource.empty())
        top.set_icon(Gdk::Pixbuf::create_from_resource(design.iconResource));
    item.signal_activate().connect(
        [this] { dispatch("mnuTree_Click", [this] { this->events.mnuTree_Click(); }); });
    // A menu bar acts on an item without a submenu only when the button is held for a
    // while; this item acts on every click.
    item.signal_button_release_event().connect(
        [this](GdkEventButton*) {
            // Connected ahead of GTK's own release handler (the `false` below); returning true
            // keeps that handler from running as well.
            menuBar.deactivate();
            item.activate();
            return true;
        },
        false);
    inner.signal_resized().connect(
        [this] { dispatch("Form_Resize", [this] { this->events.Form_Resize(); }); });
    menuBar.append(item);
    column.pack_start(menuBar, Gtk::PACK_SHRINK);
    column.pack_start(inner, Gtk::PACK_EXPAND_WIDGET);
    top.add(column);
    item.show();
    menuBar.show();
    inner.show();
    column.show();
    // Comes last because a hidden menu bar reports a height of 0.
    setInnerSize(design.innerWidth, design.innerHeight);
}

// The menu bar's natural height is added so that the area below it gets the designed height: at 96
// dpi, 4800 units ask for 320 pixels plus the menu bar.
void Window::setInnerSize(platform::Units width, platform::Units height) {
    int minimum = 0, menuHeight = 0;
    menuBar.get_preferred_height(minimum, menuHeight);
    const double dpi = screenDotsPerInch();
    top.set_default_size(unitsToPixels(width, dpi), unitsToPixels(height, dpi) + menuHeight);
}

Gtk::Window& Window::widget() { return top; }
ControlArea& Window::area() { return inner; }
Gtk::MenuItem& Window::menuItem() { return item; }

// Measures what GTK has allocated to the area now, not the size the design asked for.
platform::Units Window::innerWidth() const {
    return pixelsToUnits(inner.get_allocated_width(), screenDotsPerInch());
}

platform::Units Window::innerHeight() const {
    return pixelsToUnits(inner.get_allocated_height(), screenDotsPerInch());
}

void Window::setTitle(const std::string& title) { top.set_title(displayText(title)); }

MenuItem::MenuItem(std::string caption) : designed(std::move(caption)) {}

std::string MenuItem::caption() const { return designed; }

}  // namespace platform::gtk
