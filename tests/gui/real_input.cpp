#include "tests/gui/real_input.h"

#include "tests/gui/main_loop.h"

#include <gdkmm/display.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <gdk/gdkx.h>

namespace gui_test {

void xdotool(const std::string& arguments) {
    // What the program asked of the X server (a map, a focus) must be done first.
    Gdk::Display::get_default()->sync();
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

void focusWindow(Gtk::Window& window) {
    const auto id = gdk_x11_window_get_xid(window.get_window()->gobj());
    xdotool("windowfocus --sync " + std::to_string(id));
    ASSERT_TRUE(runUntil([&] { return window.has_toplevel_focus(); }));
}

}  // namespace gui_test
