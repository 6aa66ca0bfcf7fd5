/*
 * Shows the NodeStore in a GtkTreeView and turns presses, keyboard moves and row activation into
 * NodeClick and DblClick. During a press the tree's own handler runs first and may call
 * selectionChanged or rowActivated; `pressing` and `activated` record that, and pressed then
 * decides whether NodeClick is due. This way a press that moves the selection is reported once,
 * and a click on the node already selected is still reported. SelectedItem reads the store's
 * selection, which selectionChanged keeps in step with the view's.
 */
#include "platform/gtk/tree_view.h"

#include "platform/error.h"
#include "platform/gtk/dispatcher.h"

namespace platform::gtk {

TreeView::NodeView::NodeView(platform::gtk::TreeView& owner) : owner(owner) {}

bool TreeView::NodeView::on_button_press_event(GdkEventButton* event) {
    owner.pressing = true;
    // Clears what an earlier activation left set; one by keyboard would otherwise swallow this
    // press.
    owner.activated = false;
    const bool handled = Gtk::TreeView::on_button_press_event(event);
    owner.pressing = false;
    owner.pressed(*event);
    return handled;
}

// Members are built in the order of the header, so `scrolled` exists before `placement` takes it.
// `view` gets a TreeView that is still being built and only keeps the reference.
TreeView::TreeView(ControlArea& area, const ImageList& images, platform::Events& events)
    : events(events), store(NodeStore::create(images)), view(*this), placement(area, scrolled) {
    column.pack_start(pictureCell, false);
    column.pack_start(textCell, true);
    column.add_attribute(pictureCell, "pixbuf", NodeStore::pictureColumn);
    // "text", never "markup": a folder named "<b>x</b>" shows as it is named.
    column.add_attribute(textCell, "text", NodeStore::textColumn);
    view.append_column(column);
    view.set_headers_visible(false);
    view.set_model(store);
    view.get_selection()->set_mode(Gtk::SELECTION_SINGLE);
    view.get_selection()->signal_changed().connect(
        sigc::mem_fun(*this, &TreeView::selectionChanged));
    view.signal_row_activated().connect(sigc::mem_fun(*this, &TreeView::rowActivated));
    scrolled.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scrolled.set_shadow_type(Gtk::SHADOW_IN);
    scrolled.add(view);
    view.show();
    scrolled.show();
}

TreeView::~TreeView() = default;

Gtk::Widget& TreeView::widget() { return scrolled; }

// A parent of 0 is the top level; a selected picture of 0 makes the node keep `image` when
// selected.
Node TreeView::addNode(const std::string& key, const std::string& text, Picture image) {
    return store->append(0, key, text, image, 0);
}

Node TreeView::addNode(int relative, Relationship relationship, const std::string& key,
                       const std::string& text, Picture image, Picture selectedImage) {
    if (relationship != Relationship::Child)
        throw platform::Error("Unsupported relationship " +
                              std::to_string(static_cast<int>(relationship)));
    // The store would take 0 as the top level and add the node there, so it is refused here.
    if (relative == 0) throw platform::Error("No node has the index 0");
    return store->append(relative, key, text, image, selectedImage);
}

std::optional<Node> TreeView::SelectedItem() const {
    const int index = store->selectedIndex();
    if (index == 0) return std::nullopt;
    return store->node(index);
}

// GDK sends extra double- and triple-press events on top of the plain presses; the type check
// drops them, and the button check leaves only the primary button.
void TreeView::pressed(const GdkEventButton& event) {
    // The second press of a double-click raised DblClick; its first press, NodeClick.
    if (event.type != GDK_BUTTON_PRESS || event.button != 1 || activated) return;
    Gtk::TreeModel::Path path;
    if (!isOnNodeCell(event, path)) return;
    const int index = store->indexOf(store->get_iter(path));
    if (index == 0) return;
    dispatch("TreeView1_NodeClick", [&] { events.TreeView1_NodeClick(store->node(index)); });
}

// True for a press on a node's picture or text. get_path_at_pos expects coordinates of the bin
// window, so presses that arrive in another window are turned away first. `path` may be filled
// even when the answer is false.
bool TreeView::isOnNodeCell(const GdkEventButton& event, Gtk::TreeModel::Path& path) {
    const auto bin = view.get_bin_window();
    if (!bin || event.window != bin->gobj()) return false;
    Gtk::TreeViewColumn* at = nullptr;
    int cellX = 0, cellY = 0;
    const int x = static_cast<int>(event.x), y = static_cast<int>(event.y);
    if (!view.get_path_at_pos(x, y, path, at, cellX, cellY) || !at) return false;
    // The cell area leaves out the indentation and the expander arrow.
    Gdk::Rectangle cell;
    view.get_cell_area(path, *at, cell);
    // The path already settles the row, so only x is compared: a cell at 40 with a width of 100
    // takes 40 to 139.
    return x >= cell.get_x() && x < cell.get_x() + cell.get_width();
}

void TreeView::selectionChanged() {
    const int index = store->indexOf(view.get_selection()->get_selected());
    // GTK may raise "changed" although the same row is still selected.
    if (index == store->selectedIndex()) return;
    // Done before the event and also during a press, so that SelectedItem already names the new
    // node when NodeClick arrives.
    store->setSelected(index);
    // A click raises NodeClick once the tree has handled it; here only the keyboard.
    if (pressing || index == 0) return;
    dispatch("TreeView1_NodeClick", [&] { events.TreeView1_NodeClick(store->node(index)); });
}

void TreeView::rowActivated(const Gtk::TreeModel::Path&, Gtk::TreeViewColumn*) {
    // When this happens inside a press, pressed reads the flag afterwards and raises no NodeClick
    // for it.
    activated = true;
    dispatch("TreeView1_DblClick", [&] { events.TreeView1_DblClick(); });
}

bool TreeView::visible() const { return scrolled.get_visible(); }
void TreeView::setVisible(bool visible) { scrolled.set_visible(visible); }
// Position and size are those of the scrolled window, which `placement` was given, not of the tree
// scrolled inside it.
void TreeView::setLeft(Units left) { placement.setLeft(left); }
Units TreeView::top() const { return placement.top(); }
void TreeView::setTop(Units top) { placement.setTop(top); }
Units TreeView::width() const { return placement.width(); }
void TreeView::setWidth(Units width) { placement.setWidth(width); }
Units TreeView::height() const { return placement.height(); }
void TreeView::setHeight(Units height) { placement.setHeight(height); }

}  // namespace platform::gtk
