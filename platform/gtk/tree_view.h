#pragma once

#include "platform/events.h"
#include "platform/gtk/control_area.h"
#include "platform/gtk/image_list.h"
#include "platform/gtk/node_store.h"
#include "platform/tree.h"

#include <gtkmm/cellrendererpixbuf.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <gtkmm/treeviewcolumn.h>
#include <gtkmm/widget.h>

namespace platform::gtk {

// The folder tree on a GtkTreeView in a scrolled window. Raises NodeClick and DblClick
// on `events`.
class TreeView final : public platform::Tree {
public:
    TreeView(ControlArea& area, const ImageList& images, platform::Events& events);
    ~TreeView() override;

    // The widget placed in the area (the scrolled window around the tree).
    Gtk::Widget& widget();

    Node addNode(const std::string& key, const std::string& text, Picture image) override;
    Node addNode(int relative, Relationship relationship, const std::string& key,
                 const std::string& text, Picture image, Picture selectedImage) override;
    std::optional<Node> SelectedItem() const override;

    bool visible() const override;
    void setVisible(bool visible) override;
    void setLeft(Units left) override;
    Units top() const override;
    void setTop(Units top) override;
    Units width() const override;
    void setWidth(Units width) override;
    Units height() const override;
    void setHeight(Units height) override;

private:
    // The GtkTreeView, which hands each button press to its owner once the tree itself
    // has handled it (and moved the selection).
    class NodeView final : public Gtk::TreeView {
    public:
        explicit NodeView(platform::gtk::TreeView& owner);

    private:
        bool on_button_press_event(GdkEventButton* event) override;

        platform::gtk::TreeView& owner;
    };

    void pressed(const GdkEventButton& event);
    bool isOnNodeCell(const GdkEventButton& event, Gtk::TreeModel::Path& path);
    void selectionChanged();
    void rowActivated(const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn* column);

    platform::Events& events;
    Glib::RefPtr<NodeStore> store;
    Gtk::CellRendererPixbuf pictureCell;
    Gtk::CellRendererText textCell;
    Gtk::TreeViewColumn column;
    Gtk::ScrolledWindow scrolled;
    NodeView view;
    Placement placement;
    // While the tree handles a button press: the press raises NodeClick itself.
    bool pressing = false;
    // The press being handled activated a row (the second press of a double-click).
    bool activated = false;
};

}  // namespace platform::gtk
