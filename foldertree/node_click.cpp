#include "app/form1.h"
#include "foldertree/pictures.h"

namespace {

// Runs one step of the click and drops its failure: a folder already in the tree, or
// one that cannot be listed, must not stop the rest.
template <typename Step>
void dropFailure(Step step) {
    try {
        step();
    } catch (const platform::Error&) {
    }
}

}  // namespace

void Form1::TreeView1_NodeClick(const platform::Node& Node) {
    dropFailure([&] { Dir1->setPath(Node.Key() + "/"); });
    int count = 0;
    dropFailure([&] { count = Dir1->listCount(); });
    for (int i = 0; i < count; ++i) {
        dropFailure([&] {
            TreeView1->addNode(Node.Index(), platform::Relationship::Child, Dir1->list(i),
                               Dir1->list(i), pictures::closedFolder, pictures::openFolder);
        });
    }
}
