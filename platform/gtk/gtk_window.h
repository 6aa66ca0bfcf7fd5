#pragma once

#include "platform/events.h"
#include "platform/gtk/control_area.h"
#include "platform/menu_item.h"
#include "platform/toolkit.h"
#include "platform/window.h"

#include <gtkmm/box.h>
#include <gtkmm/menubar.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/window.h>

#include <string>

namespace platform::gtk {

// The top-level window: the menu bar with its one item above the ControlArea. Raises
// Resize when the area's size changes and the item's Click on `events`.
class Window final : public platform::Window {
public:
    Window(const platform::FormDesign& design, platform::Events& events);

    Gtk::Window& widget();
    ControlArea& area();
    Gtk::MenuItem& menuItem();

    platform::Units innerWidth() const override;
    platform::Units innerHeight() const override;
    void setTitle(const std::string& title) override;

private:
    void setInnerSize(platform::Units width, platform::Units height);

    platform::Events& events;
    Gtk::Window top;
    Gtk::Box column{Gtk::ORIENTATION_VERTICAL};
    Gtk::MenuBar menuBar;
    Gtk::MenuItem item;
    ControlArea inner;
};

// The menu item as the window sees it; the widget itself belongs to the Window.
class MenuItem final : public platform::MenuItem {
public:
    explicit MenuItem(std::string caption);

    std::string caption() const override;

private:
    std::string designed;
};

// A caption with "&" marking the access key, written for GTK ("_" marks it there).
std::string mnemonicLabel(const std::string& caption);

}  // namespace platform::gtk
