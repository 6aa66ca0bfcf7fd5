/*
 * Opens the selected node's folder; the lister goes first, so a folder it refuses leaves the
 * address box unchanged.
 */
#include "app/form1.h"

namespace {

platform::Node selectedNode(const platform::Tree& tree) {
    auto node = tree.SelectedItem();
    if (!node) throw platform::Error("No node is selected");
    return *node;
}

}  // namespace

void Form1::TreeView1_DblClick() {
    try {
        Dir1->setPath(selectedNode(*TreeView1).Text());
        cboAddress->setText(Dir1->path());
        navigateAddress();
    } catch (const platform::Error&) {
        // Asked again because a missing selection also ends up here.
        const auto node = TreeView1->SelectedItem();
        toolkit.messageBox("NO MEDIA", platform::MessageBoxButtons::OkOnly,
                           node ? node->Text() : "B");
    }
}
