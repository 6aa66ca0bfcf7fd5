#pragma once

#include "platform/events.h"
#include "platform/gtk/control_area.h"
#include "platform/gtk/image_list.h"
#include "platform/tree.h"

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
    // (the tree code's own members)
};

}  // namespace platform::gtk
