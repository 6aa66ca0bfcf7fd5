/*
 * Answers GTK's questions about the tree from one vector of entries, in which a node keeps its
 * index for good. An iterator carries only the stamp and that index: indexOf turns it back into an
 * index, and point and pointAtChild write new ones. append and setSelected change the data first
 * and signal GTK afterwards, because a view may read the model while it handles the signal.
 */
#include "platform/gtk/node_store.h"

#include "platform/error.h"
#include "platform/gtk/display_text.h"

#include <utility>

namespace platform::gtk {

namespace {

// Rows never go away, so one stamp serves every iterator the store hands out.
constexpr int stamp = 0x4e6f6465;

// The pointer field holds the index itself and points at nothing, so iterators survive when
// `entries` grows and moves.
int indexIn(const Gtk::TreeModel::iterator& row) {
    return GPOINTER_TO_INT(row.gobj()->user_data);
}

}  // namespace

// The RefPtr takes over the reference the new object starts with.
Glib::RefPtr<NodeStore> NodeStore::create(const ImageList& images) {
    return Glib::RefPtr<NodeStore>(new NodeStore(images));
}

// The typeid makes glibmm register a GType of its own for this class, which the vfunc overrides
// need. `entries` starts with the root, so the first node gets index 1. `images` is kept as a
// reference and must outlive the store.
NodeStore::NodeStore(const ImageList& images)
    : Glib::ObjectBase(typeid(NodeStore)), Glib::Object(), images(images), entries(1) {}

Node NodeStore::append(int parent, const std::string& key, const std::string& text,
                       Picture image, Picture selectedImage) {
    // All checks run before the first change; that is why a failed append leaves the store as it
    // was.
    if (parent != 0 && !isNode(parent))
        throw platform::Error("No node has the index " + std::to_string(parent));
    if (byKey.contains(key)) throw platform::Error("Key is not unique in the tree: " + key);
    images.picture(image);  // fails for a number the image list does not have
    if (selectedImage != 0) images.picture(selectedImage);

    // Both numbers are read before the entry goes in. In an empty store the first node gets index
    // 1 and position 0; its first child gets index 2 and position 0, with the path 0:0.
    const int index = static_cast<int>(entries.size());
    const int position = static_cast<int>(entries[parent].children.size());
    entries.push_back({key, text, displayText(text), image, selectedImage, parent, position, {}});
    // The parent is looked up again by index, since the push_back above may have moved the
    // entries.
    entries[parent].children.push_back(index);
    byKey.emplace(key, index);

    iterator row(this);
    point(row, index);
    row_inserted(pathOf(index), row);
    // A first child turns its parent into a row that can be expanded, and GTK has to be told. The
    // root has no row, so nothing is signalled for it.
    if (parent != 0 && position == 0) {
        iterator parentRow(this);
        point(parentRow, parent);
        row_has_child_toggled(pathOf(parent), parentRow);
    }
    return node(index);
}

// The gate for iterators coming in from GTK: an empty one, a foreign stamp or an index out of
// range gives 0, which no node has.
int NodeStore::indexOf(const iterator& row) const {
    if (!row || row.get_stamp() != stamp) return 0;
    const int index = indexIn(row);
    return isNode(index) ? index : 0;
}

Node NodeStore::node(int index) const {
    if (!isNode(index)) throw platform::Error("No node has the index " + std::to_string(index));
    const Entry& entry = entries[index];
    return Node(entry.key, entry.text, index);
}

int NodeStore::selectedIndex() const { return selected; }

// Stores the new index before signalling, so that get_value_vfunc already answers for the new
// state: the old row returns to its plain picture and the new one takes its selected picture.
// Takes 0 or the index of a node.
void NodeStore::setSelected(int index) {
    const int previous = std::exchange(selected, index);
    if (previous == index) return;
    if (previous != 0) rowChanged(previous);
    if (index != 0) rowChanged(index);
}

bool NodeStore::isNode(int index) const {
    return index > 0 && index < static_cast<int>(entries.size());
}

// Returns true so that a vfunc can fill the row and report success in one expression.
bool NodeStore::point(iterator& row, int index) const {
    row.set_stamp(stamp);
    row.gobj()->user_data = GINT_TO_POINTER(index);
    row.gobj()->user_data2 = nullptr;
    row.gobj()->user_data3 = nullptr;
    return true;
}

// A parent of 0 reaches the top level. When `n` is out of range the row is left untouched.
bool NodeStore::pointAtChild(iterator& row, int parent, int n) const {
    const std::vector<int>& children = entries[parent].children;
    if (n < 0 || n >= static_cast<int>(children.size())) return false;
    return point(row, children[n]);
}

// Climbs from the node to the root and then writes the positions in reverse, since a path starts
// at the top. The third child of the second top-level node collects 2, 1 and gives the path 1:2.
Gtk::TreeModel::Path NodeStore::pathOf(int index) const {
    std::vector<int> positions;
    for (int at = index; at != 0; at = entries[at].parent) positions.push_back(entries[at].position);
    Path path;
    for (auto position = positions.rbegin(); position != positions.rend(); ++position)
        path.push_back(*position);
    return path;
}

void NodeStore::rowChanged(int index) {
    iterator row(this);
    point(row, index);
    row_changed(pathOf(index), row);
}

Gtk::TreeModelFlags NodeStore::get_flags_vfunc() const { return Gtk::TREE_MODEL_ITERS_PERSIST; }

int NodeStore::get_n_columns_vfunc() const { return 2; }

GType NodeStore::get_column_type_vfunc(int index) const {
    return index == pictureColumn ? Gdk::Pixbuf::get_base_type() : G_TYPE_STRING;
}

// For an iterator of no row, `value` is left uninitialised.
void NodeStore::get_value_vfunc(const iterator& row, int column, Glib::ValueBase& value) const {
    const int index = indexOf(row);
    if (index == 0) return;
    const Entry& entry = entries[index];
    if (column == textColumn) {
        Glib::Value<std::string> text;
        text.init(text.value_type());
        // GTK's text renderer needs valid UTF-8, so it gets the displayable copy and not the raw
        // bytes.
        text.set(entry.shown);
        value.init(text.gobj());
    } else if (column == pictureColumn) {
        // A node without a picture of its own for the selected state keeps its picture.
        const bool showSelected = index == selected && entry.selectedImage != 0;
        Glib::Value<Glib::RefPtr<Gdk::Pixbuf>> picture;
        picture.init(picture.value_type());
        picture.set(images.picture(showSelected ? entry.selectedImage : entry.image));
        value.init(picture.gobj());
    }
}

bool NodeStore::iter_next_vfunc(const iterator& row, iterator& next) const {
    const int index = indexOf(row);
    return index != 0 && pointAtChild(next, entries[index].parent, entries[index].position + 1);
}

// Goes down from the root one position at a time. An empty path stays at the root and fails, as
// the root is no row.
bool NodeStore::get_iter_vfunc(const Path& path, iterator& row) const {
    int at = 0;
    for (const int position : path) {
        const std::vector<int>& children = entries[at].children;
        if (position < 0 || position >= static_cast<int>(children.size())) return false;
        at = children[position];
    }
    return at != 0 && point(row, at);
}

// An iterator of no row gives index 0, so the answer is then the first top-level node.
bool NodeStore::iter_children_vfunc(const iterator& parent, iterator& row) const {
    return pointAtChild(row, indexOf(parent), 0);
}

// A top-level node reports no parent, because the root must stay hidden from GTK.
bool NodeStore::iter_parent_vfunc(const iterator& child, iterator& row) const {
    const int index = indexOf(child);
    return index != 0 && entries[index].parent != 0 && point(row, entries[index].parent);
}

bool NodeStore::iter_nth_child_vfunc(const iterator& parent, int n, iterator& row) const {
    const int index = indexOf(parent);
    return index != 0 && pointAtChild(row, index, n);
}

bool NodeStore::iter_nth_root_child_vfunc(int n, iterator& row) const {
    return pointAtChild(row, 0, n);
}

bool NodeStore::iter_has_child_vfunc(const iterator& row) const {
    return iter_n_children_vfunc(row) > 0;
}

int NodeStore::iter_n_children_vfunc(const iterator& row) const {
    const int index = indexOf(row);
    return index == 0 ? 0 : static_cast<int>(entries[index].children.size());
}

int NodeStore::iter_n_root_children_vfunc() const {
    return static_cast<int>(entries[0].children.size());
}

Gtk::TreeModel::Path NodeStore::get_path_vfunc(const iterator& row) const {
    const int index = indexOf(row);
    return index == 0 ? Path() : pathOf(index);
}

}  // namespace platform::gtk
