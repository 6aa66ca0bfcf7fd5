#pragma once

// A real window with a recorder of the events its toolkit raises, for the GUI tests of
// the window, the address box and the whole toolkit.
#include "app/form1_design.h"
#include "platform/gtk/gtk_window.h"
#include "platform/toolkit.h"
#include "tests/gui/main_loop.h"
#include "tests/gui/real_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gui_test {

// Records what the toolkit raises; a test may hang behaviour on an event.
class WindowEvents final : public platform::Events {
public:
    void Form_Load() override {
        ++loads;
        if (onLoad) onLoad();
    }
    void Form_Resize() override {
        if (window) sizes.emplace_back(window->innerWidth(), window->innerHeight());
        if (onResize) onResize();
    }
    void mnuTree_Click() override {
        ++menuClicks;
        if (onMenu) onMenu();
    }
    void cboAddress_KeyPress(int& KeyAscii) override {
        keys.push_back(KeyAscii);
        if (onKey) onKey(KeyAscii);
    }
    void WebBrowser1_NavigateComplete2(platform::Browser&, const std::string&) override {
        ++navigations;
    }
    void WebBrowser1_StatusTextChange(const std::string&) override {}
    void TreeView1_NodeClick(const platform::Node&) override {}
    void TreeView1_DblClick() override {}

    platform::Window* window = nullptr;
    int loads = 0;
    int menuClicks = 0;
    int navigations = 0;
    std::vector<std::pair<platform::Units, platform::Units>> sizes;
    std::vector<int> keys;
    std::function<void()> onLoad;
    std::function<void()> onResize;
    std::function<void()> onMenu;
    std::function<void(int)> onKey;
};


class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        events.window = &window;
        window.widget().show();
        // Mapped on the X server too, so that it can take the input focus.
        ASSERT_TRUE(runUntil([&] {
            return window.widget().get_mapped() && !events.sizes.empty() &&
                   !(window.widget().get_window()->get_state() & Gdk::WINDOW_STATE_WITHDRAWN);
        }));
    }

    Gtk::Window& top() { return window.widget(); }
    platform::gtk::ControlArea& area() { return window.area(); }
    int menuHeight() { return area().get_allocation().get_y(); }

    void focusWindow() { gui_test::focusWindow(top()); }

    // Resizes the window so that its inner area is `width` x `height` pixels.
    void resizeInner(int width, int height) {
        top().resize(width, height + menuHeight());
        ASSERT_TRUE(runUntil([&] {
            return area().get_allocated_width() == width && area().get_allocated_height() == height;
        })) << width << "x" << height;
    }

    WindowEvents events;
    platform::gtk::Window window{form1Design(), events};
};

}  // namespace gui_test
