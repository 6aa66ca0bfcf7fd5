#pragma once

#include "platform/gtk/image_list.h"
#include "platform/tree.h"

#include <gtkmm/treemodel.h>
#include <gtkmm/treepath.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace platform::gtk {

// The tree's nodes as a GtkTreeModel. Each node keeps its children in a vector and its
// place among its siblings, so appending a node and finding a row's path cost no walk
// along the siblings (GtkTreeStore walks them, which makes large folders quadratic).
// Nodes are never removed, so iterators stay valid for the life of the store.
// The interface comes before Glib::Object: GLib takes interfaces only before it makes the
// class.
class NodeStore final : public Gtk::TreeModel, public Glib::Object {
public:
    static constexpr int pictureColumn = 0;
    static constexpr int textColumn = 1;

    static Glib::RefPtr<NodeStore> create(const ImageList& images);

    // Appends a node at the end of the children of `parent` (0: the top level) and
    // returns it. Fails, adding nothing, for a key already in the store, a parent that
    // is no node or a picture that is not in the image list. `selectedImage` 0: none.
    Node append(int parent, const std::string& key, const std::string& text, Picture image,
                Picture selectedImage);

    // The node behind a row of the store; 0 for an iterator of no row.
    int indexOf(const iterator& row) const;
    Node node(int index) const;
    // The selected node, whose selected picture is shown (0: none).
    int selectedIndex() const;
    void setSelected(int index);

protected:
    explicit NodeStore(const ImageList& images);

    Gtk::TreeModelFlags get_flags_vfunc() const override;
    int get_n_columns_vfunc() const override;
    GType get_column_type_vfunc(int index) const override;
    void get_value_vfunc(const iterator& row, int column, Glib::ValueBase& value) const override;
    bool iter_next_vfunc(const iterator& row, iterator& next) const override;
    bool get_iter_vfunc(const Path& path, iterator& row) const override;
    bool iter_children_vfunc(const iterator& parent, iterator& row) const override;
    bool iter_parent_vfunc(const iterator& child, iterator& row) const override;
    bool iter_nth_child_vfunc(const iterator& parent, int n, iterator& row) const override;
    bool iter_nth_root_child_vfunc(int n, iterator& row) const override;
    bool iter_has_child_vfunc(const iterator& row) const override;
    int iter_n_children_vfunc(const iterator& row) const override;
    int iter_n_root_children_vfunc() const override;
    Path get_path_vfunc(const iterator& row) const override;

private:
    struct Entry {
        std::string key;
        std::string text;   // the bytes as given
        std::string shown;  // valid UTF-8 for the screen
        Picture image = 0;
        Picture selectedImage = 0;
        int parent = 0;
        int position = 0;  // among the parent's children
        std::vector<int> children;
    };

    bool isNode(int index) const;
    bool point(iterator& row, int index) const;
    bool pointAtChild(iterator& row, int parent, int n) const;
    Path pathOf(int index) const;
    void rowChanged(int index);

    const ImageList& images;
    // entries[0] is the invisible root whose children form the top level.
    std::vector<Entry> entries;
    std::unordered_map<std::string, int> byKey;
    int selected = 0;
};

}  // namespace platform::gtk
