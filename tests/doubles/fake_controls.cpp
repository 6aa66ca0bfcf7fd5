/*
 * Implements the control doubles, which keep their state in plain fields instead of drawing
 * anything. Sizes pass through one shared check, and list lookups through another, so bad values
 * fail with platform::Error. The tree is a flat vector in which a node's index is its position
 * plus one; parents, children and the selection are all stored as such indices. The listers take
 * their content from a shared Machine: the drive lister asks it on every call, the folder lister
 * copies a listing whenever its path is set.
 */
#include "tests/doubles/fake_controls.h"

#include "platform/error.h"

#include <algorithm>

namespace fake {

namespace {

// Like the real controls, a negative size is refused and the old one kept.
void setSize(Units& size, Units value, const char* what) {
    if (value < 0) throw platform::Error(std::string("Invalid ") + what + ": " +
                                         std::to_string(value));
    size = value;
}

template <typename List>
const auto& entryAt(const List& list, int index) {
    // The size is cast to int so that the comparison stays signed. With three entries, 0 to 2 pass
    // and 3 throws; an empty list refuses every index.
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw platform::Error("Invalid list index: " + std::to_string(index));
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "{left " << rect.left << ", top " << rect.top << ", width " << rect.width
               << ", height " << rect.height << "}";
}

Window::Window(const platform::FormDesign& design)
    : width(design.innerWidth), height(design.innerHeight), title(design.title) {}

int ComboBox::listCount() const { return static_cast<int>(entries.size()); }

std::string ComboBox::list(int index) const { return entryAt(entries, index); }

void ComboBox::setWidth(Units width) {
    setSize(rect.width, width, "width");
}

void Browser::setWidth(Units width) {
    setSize(rect.width, width, "width");
}

void Browser::setHeight(Units height) {
    setSize(rect.height, height, "height");
}

void Browser::Navigate(const std::string& address) {
    // The throw comes before the recording, so a failed call leaves no entry in `navigations`.
    if (failNavigate) throw platform::Error("The browser component does not answer");
    navigations.push_back(address);
}

void Browser::SetFocus() {
    if (focus) *focus = Focus::Page;
}

platform::Node Tree::addNode(const std::string& key, const std::string& text,
                             platform::Picture image) {
    // Parent 0 puts the node on the top level; the final 0 records that no selected picture was
    // given.
    return add(0, key, text, image, 0);
}

platform::Node Tree::addNode(int relative, platform::Relationship relationship,
                             const std::string& key, const std::string& text,
                             platform::Picture image, platform::Picture selectedImage) {
    if (relationship != platform::Relationship::Child)
        throw platform::Error("Invalid relationship");
    // 0 is refused here because `add` would take it as the top level. With two nodes, only 1 and 2
    // are accepted.
    if (relative < 1 || relative > static_cast<int>(nodes.size()))
        throw platform::Error("Invalid relative: " + std::to_string(relative));
    return add(relative, key, text, image, selectedImage);
}

platform::Node Tree::add(int parent, const std::string& key, const std::string& text,
                         platform::Picture image, platform::Picture selectedImage) {
    // Checked against the whole tree, not just the siblings, and before anything is stored, so a
    // refused key leaves the tree unchanged.
    if (find(key)) throw platform::Error("Key is not unique in collection: " + key);
    // The third node added gets index 3 and sits at nodes[2].
    const int index = static_cast<int>(nodes.size()) + 1;
    nodes.push_back(TreeNode{key, text, index, parent, image, selectedImage, {}});
    // The parent is looked up by index after the push_back, which may move the vector's elements
    // and would leave an earlier reference dangling.
    if (parent) nodes[static_cast<std::size_t>(parent - 1)].children.push_back(index);
    return platform::Node(key, text, index);
}

std::optional<platform::Node> Tree::SelectedItem() const {
    if (!selected) return std::nullopt;
    const TreeNode& node = nodes[static_cast<std::size_t>(selected - 1)];
    // The result holds copies, so a later `editText` does not alter a Node already handed out.
    return platform::Node(node.key, node.text, node.index);
}

void Tree::setWidth(Units width) {
    setSize(rect.width, width, "width");
}

void Tree::setHeight(Units height) {
    setSize(rect.height, height, "height");
}

const TreeNode* Tree::find(const std::string& key) const {
    const auto found = std::find_if(nodes.begin(), nodes.end(),
                                    [&](const TreeNode& node) { return node.key == key; });
    return found == nodes.end() ? nullptr : &*found;
}

platform::Node Tree::node(const std::string& key) const {
    const TreeNode* found = find(key);
    if (!found) throw platform::Error("No node " + key);
    return platform::Node(found->key, found->text, found->index);
}

std::vector<std::string> Tree::keysOf(const std::vector<int>& indices) const {
    std::vector<std::string> keys;
    for (int index : indices) keys.push_back(nodes[static_cast<std::size_t>(index - 1)].key);
    return keys;
}

std::vector<std::string> Tree::topLevelKeys() const {
    std::vector<int> top;
    for (const TreeNode& node : nodes)
        if (!node.parent) top.push_back(node.index);
    return keysOf(top);
}

std::vector<std::string> Tree::childKeys(const std::string& key) const {
    const TreeNode* found = find(key);
    // An unknown key gives an empty list, just as a node without children does.
    return found ? keysOf(found->children) : std::vector<std::string>{};
}

void Tree::select(const std::string& key) {
    const TreeNode* found = find(key);
    selected = found ? found->index : 0;
}

void Tree::editText(const std::string& key, const std::string& text) {
    const TreeNode* found = find(key);
    if (!found) throw platform::Error("No node " + key);
    // `find` returns a pointer to const, so the node is reached again through its index to be
    // written. Key and index stay as they were.
    nodes[static_cast<std::size_t>(found->index - 1)].text = text;
}

int DriveLister::listCount() const { return static_cast<int>(machine.drives().size()); }

std::string DriveLister::list(int index) const { return entryAt(machine.drives(), index).entry; }

// The start folder is taken as given, without `resolve`; if the machine does not know it, the
// listing is empty.
DirLister::DirLister(const Machine& machine, const std::string& startFolder)
    : machine(machine), folder(startFolder), listing(machine.subfolders(startFolder)) {}

void DirLister::setPath(const std::string& path) {
    // Resolved before either field is written, so a failure keeps the old folder and listing. For
    // a drive name such as "d:", `path` then reports the drive's mount point.
    const auto resolved = machine.resolve(path);
    if (!resolved) throw platform::Error("Path not found: " + path);
    folder = *resolved;
    listing = machine.subfolders(folder);
}

std::string DirLister::list(int index) const { return entryAt(listing, index); }

}  // namespace fake
