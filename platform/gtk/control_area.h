#pragma once

#include "platform/geometry.h"

#include <gdkmm/rectangle.h>
#include <gtkmm/container.h>
#include <sigc++/signal.h>

#include <vector>

namespace platform::gtk {

// The inner area of the window, below the menu bar. Each child sits exactly at the
// rectangle written for it and is clipped at the area's edge; the area asks for no
// minimum size, so the window can always be shrunk.
class ControlArea : public Gtk::Container {
public:
    ControlArea();
    ~ControlArea() override;

    // Adds `child` at the given rectangle, in pixels; the tab order is the order in
    // which children were put.
    void put(Gtk::Widget& child, int x, int y, int width, int height);
    void move(Gtk::Widget& child, int x, int y, int width, int height);

    // Emitted while the area is given a new size (the first one included), before its
    // children are placed, so that a handler may move them within the same pass.
    sigc::signal<void()>& signal_resized();

protected:
    void on_realize() override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_focus(Gtk::DirectionType direction) override;
    void on_add(Gtk::Widget* child) override;
    void on_remove(Gtk::Widget* child) override;
    void forall_vfunc(gboolean include_internals, GtkCallback callback,
                      gpointer callback_data) override;
    GType child_type_vfunc() const override;
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;
    void get_preferred_width_for_height_vfunc(int height, int& minimum,
                                              int& natural) const override;
    void get_preferred_height_for_width_vfunc(int width, int& minimum,
                                              int& natural) const override;

private:
    struct Child {
        Gtk::Widget* widget;
        Gdk::Rectangle rectangle;
    };

    Child* find(Gtk::Widget& widget);
    void placeChildren();

    std::vector<Child> children;
    sigc::signal<void()> resized;
    int lastWidth = -1, lastHeight = -1;
    bool allocating = false;
};

// The rectangle of one control in inner units. Reads return the values last written;
// each write moves the widget in its ControlArea.
class Placement {
public:
    // Puts `widget` into `area` at the origin with no size.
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
