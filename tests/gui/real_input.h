#pragma once

#include <gtkmm/window.h>

#include <string>

namespace gui_test {

// Real input through XTEST, as a user gives it; xdotool without --window, since GTK may
// ignore events sent to a window. Fails the test when xdotool fails.
void xdotool(const std::string& arguments);

// Gives `window` the keyboard focus: there is no window manager to do it.
void focusWindow(Gtk::Window& window);

}  // namespace gui_test
