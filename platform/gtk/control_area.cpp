/*
 * Lays out controls at fixed pixel rectangles inside a GDK window of the area's own. A Placement
 * setter stores its value in inner units and converts all four values to pixels for
 * ControlArea::move, which records the rectangle and, if it changed, asks for a new allocation.
 * That allocation first emits the resized signal when the area's size differs from the last one,
 * and only then gives the visible children their rectangles. The order of the child list is also
 * the tab order.
 */
#include "platform/gtk/control_area.h"

#include "platform/error.h"
#include "platform/gtk/units.h"

#include <gdkmm/window.h>

#include <algorithm>
#include <string>

namespace platform::gtk {

ControlArea::ControlArea() : Glib::ObjectBase("BControlArea") {
    // An own window clips children that have windows of their own (the page, the
    // tree) at the area's edge, not only the ones that draw into ours.
    set_has_window(true);
    set_redraw_on_allocate(false);
}

ControlArea::~ControlArea() = default;

sigc::signal<void()>& ControlArea::signal_resized() { return resized; }

ControlArea::Child* ControlArea::find(Gtk::Widget& widget) {
    auto found = std::find_if(children.begin(), children.end(),
                              [&](const Child& child) { return child.widget == &widget; });
    return found == children.end() ? nullptr : &*found;
}

// A child already in the list is moved instead, so no widget is listed or parented twice and its
// place in the tab order stays.
void ControlArea::put(Gtk::Widget& child, int x, int y, int width, int height) {
    if (find(child)) return move(child, x, y, width, height);
    children.push_back({&child, Gdk::Rectangle(x, y, width, height)});
    child.set_parent(*this);
}

void ControlArea::move(Gtk::Widget& child, int x, int y, int width, int height) {
    Child* placed = find(child);
    if (!placed) return put(child, x, y, width, height);
    const Gdk::Rectangle rectangle(x, y, width, height);
    // Writing the same rectangle again costs no layout pass.
    if (placed->rectangle == rectangle) return;
    placed->rectangle = rectangle;
    // Moves made by a resize handler are placed by the allocation that runs it.
    if (!allocating && child.get_visible()) queue_allocate();
}

void ControlArea::on_realize() {
    set_realized();
    const Gtk::Allocation allocation = get_allocation();
    GdkWindowAttr attributes{};
    attributes.x = allocation.get_x();
    attributes.y = allocation.get_y();
    attributes.width = allocation.get_width();
    attributes.height = allocation.get_height();
    attributes.window_type = GDK_WINDOW_CHILD;
    attributes.wclass = GDK_INPUT_OUTPUT;
    attributes.visual = gtk_widget_get_visual(GTK_WIDGET(gobj()));
    // The children's coordinates count from this window's corner, which is why placeChildren adds
    // no offset of the allocation.
    attributes.event_mask = get_events() | Gdk::EXPOSURE_MASK;
    auto window = Gdk::Window::create(get_parent_window(), &attributes,
                                      GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
    set_window(window);
    register_window(window);
}

void ControlArea::on_size_allocate(Gtk::Allocation& allocation) {
    set_allocation(allocation);
    if (get_realized())
        get_window()->move_resize(allocation.get_x(), allocation.get_y(),
                                  allocation.get_width(), allocation.get_height());
    // While this is set, move only records rectangles; placeChildren below picks them up, so a
    // handler's moves need no second pass.
    allocating = true;
    // The last size starts at -1 by -1, so the first allocation emits too. A pass caused only by a
    // moved child keeps the size and emits nothing.
    if (allocation.get_width() != lastWidth || allocation.get_height() != lastHeight) {
        lastWidth = allocation.get_width();
        lastHeight = allocation.get_height();
        resized.emit();
    }
    placeChildren();
    allocating = false;
}

void ControlArea::placeChildren() {
    // Walks a copy, so that a change to the list during a child's allocation cannot invalidate the
    // loop.
    for (const Child& child : std::vector<Child>(children)) {
        Gtk::Widget& widget = *child.widget;
        if (!widget.get_visible()) continue;
        // Never less than the child's minimum, which GTK would complain about; the
        // area's edge cuts off what reaches past it.
        int minimum = 0, natural = 0;
        widget.get_preferred_width(minimum, natural);
        // A child with a recorded width of 0 and a minimum of 20 gets 20 pixels; the recorded
        // rectangle stays as it was.
        const int width = std::max(child.rectangle.get_width(), minimum);
        widget.get_preferred_height_for_width(width, minimum, natural);
        const int height = std::max(child.rectangle.get_height(), minimum);
        Gtk::Allocation place(child.rectangle.get_x(), child.rectangle.get_y(), width, height);
        widget.size_allocate(place);
    }
}

bool ControlArea::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    // The draw handler can run for other windows as well; the background belongs on the area's own
    // window only.
    if (gtk_cairo_should_draw_window(cr->cobj(), get_window()->gobj()))
        get_style_context()->render_background(cr, 0, 0, get_allocated_width(),
                                               get_allocated_height());
    return Gtk::Container::on_draw(cr);
}

// With children A, B and C and the focus in B, Tab tries B, then C, while Shift+Tab tries B, then
// A. When none takes the focus, false lets it leave the area.
bool ControlArea::on_focus(Gtk::DirectionType direction) {
    if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD)
        return Gtk::Container::on_focus(direction);
    std::vector<Gtk::Widget*> order;
    for (const Child& child : children)
        if (child.widget->is_visible() && child.widget->is_sensitive()) order.push_back(child.widget);
    if (direction == Gtk::DIR_TAB_BACKWARD) std::reverse(order.begin(), order.end());
    // Starts with the child that holds the focus, so that it may move it within itself.
    auto next = std::find(order.begin(), order.end(), get_focus_child());
    // No child holds the focus yet, or the one that does is hidden or insensitive: start at the
    // first in this direction.
    if (next == order.end()) next = order.begin();
    for (; next != order.end(); ++next)
        if ((*next)->child_focus(direction)) return true;
    return false;
}

// A plain add() gives no rectangle, so the child starts at the origin with no size until move is
// called.
void ControlArea::on_add(Gtk::Widget* child) { put(*child, 0, 0, 0, 0); }

void ControlArea::on_remove(Gtk::Widget* child) {
    auto found = std::find_if(children.begin(), children.end(),
                              [&](const Child& placed) { return placed.widget == child; });
    if (found == children.end()) return;
    // Read before unparent, which drops the parent's reference and may destroy the child.
    const bool wasVisible = child->get_visible();
    children.erase(found);
    child->unparent();
    if (wasVisible) queue_resize();
}

void ControlArea::forall_vfunc(gboolean, GtkCallback callback, gpointer callback_data) {
    // The callback may remove the child it is given.
    std::vector<Gtk::Widget*> widgets;
    for (const Child& child : children) widgets.push_back(child.widget);
    for (Gtk::Widget* widget : widgets) callback(widget->gobj(), callback_data);
}

// Accepts a child of any widget type.
GType ControlArea::child_type_vfunc() const { return Gtk::Widget::get_base_type(); }

Gtk::SizeRequestMode ControlArea::get_request_mode_vfunc() const {
    return Gtk::SIZE_REQUEST_CONSTANT_SIZE;
}

// This and the three requests below answer zero whatever the children need; their minimums are
// applied in placeChildren instead.
void ControlArea::get_preferred_width_vfunc(int& minimum, int& natural) const {
    minimum = natural = 0;
}

void ControlArea::get_preferred_height_vfunc(int& minimum, int& natural) const {
    minimum = natural = 0;
}

void ControlArea::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
    minimum = natural = 0;
}

void ControlArea::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
    minimum = natural = 0;
}

namespace {

void requireNotNegative(Units value, const char* what) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(value >= 0))
        throw platform::Error(std::string("Invalid ") + what + ": " + std::to_string(value) +
                              " (must not be negative)");
}

}  // namespace

Placement::Placement(ControlArea& area, Gtk::Widget& widget) : area(area), widget(widget) {
    area.put(widget, 0, 0, 0, 0);
}

Units Placement::left() const { return left_; }
Units Placement::top() const { return top_; }
Units Placement::width() const { return width_; }
Units Placement::height() const { return height_; }

void Placement::setLeft(Units left) {
    left_ = left;
    apply();
}

void Placement::setTop(Units top) {
    top_ = top;
    apply();
}

void Placement::setWidth(Units width) {
    // Checked before the assignment, so a refused value leaves both the field and the widget
    // unchanged.
    requireNotNegative(width, "width");
    width_ = width;
    apply();
}

void Placement::setHeight(Units height) {
    requireNotNegative(height, "height");
    height_ = height;
    apply();
}

// Pixels are computed afresh from the stored units each time, so rounding does not add up over
// repeated writes.
void Placement::apply() {
    const double dpi = screenDotsPerInch();
    area.move(widget, unitsToPixels(left_, dpi), unitsToPixels(top_, dpi),
              unitsToPixels(width_, dpi), unitsToPixels(height_, dpi));
}

}  // namespace platform::gtk
