#pragma once

#include "platform/geometry.h"

#include <gtkmm/container.h>

#include <vector>

namespace platform::gtk {

// The inner area of the window, below the menu bar. Each child sits exactly at the
// rectangle written for it and is clipped at the area's edge; the area asks for no
// minimum size, so the window can always be shrunk.
class ControlArea : public Gtk::Container {
public:
    ControlArea();
    ~ControlArea() override;

    // Adds `child` at the given rectangle, in pixels.
    void put(Gtk::Widget& child, int x, int y, int width, int height);
    void move(Gtk::Widget& child, int x, int y, int width, int height);

    // ... (implementation details are the window code's)
};

// The rectangle of one control in inner units. Reads return the values last written;
// each write moves the widget in its ControlArea.
class Placement {
public:
    Placement(ControlArea& area, Gtk::Widget& widget);

    Units left() const;
    Units top() const;
    Units width() const;
    Units height() const;
    void setLeft(Units left);
    void setTop(Units top);
    // Both fail with platform::Error for a negative value, keeping the old one.
    void setWidth(Units width);
    void setHeight(Units height);

private:
    void apply();

    ControlArea& area;
    Gtk::Widget& widget;
    Units left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace platform::gtk
