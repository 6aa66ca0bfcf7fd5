/*
 * In-memory doubles of the platform controls, for driving the window's code without a toolkit.
 * Code under test works through the platform interfaces, while a test reads and sets the public
 * fields behind them, such as a rectangle, the recorded navigations or the tree's nodes. None of
 * the doubles raises an event; whoever wants one has to raise it separately. The two listers draw
 * on one Machine, and browsers may share a Focus variable, all held by reference or pointer and
 * owned elsewhere.
 */
#pragma once

#include "platform/toolkit.h"
#include "tests/doubles/fake_machine.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fake {

using platform::Units;

// Position and size of a control. Equality compares all four fields, so a whole layout can be
// checked at once.
struct Rect {
    Units left = 0;
    Units top = 0;
    Units width = 0;
    Units height = 0;
    bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rect& rect);

// Who holds the keyboard focus, as the user sees it.
enum class Focus { AddressBox, Page };

// The size is public because the interface has no setter for it: a test resizes the window by
// writing `width` and `height`, which by itself notifies nobody.
class Window final : public platform::Window {
public:
    explicit Window(const platform::FormDesign& design);

    Units innerWidth() const override { return width; }
    Units innerHeight() const override { return height; }
    void setTitle(const std::string& text) override { title = text; }

    Units width;
    Units height;
    std::string title;
};

// Returns the caption exactly as given, with any "&" left in.
class MenuItem final : public platform::MenuItem {
public:
    explicit MenuItem(std::string caption) : shownCaption(std::move(caption)) {}
    std::string caption() const override { return shownCaption; }

    std::string shownCaption;
};

// Text and entries are independent: setting the text neither searches nor extends the list, and
// `addItem` appends without looking for duplicates.
class ComboBox final : public platform::ComboBox {
public:
    // The box's own height, as a toolkit would pick it.
    static constexpr Units ownHeight = 315;

    std::string text() const override { return shownText; }
    void setText(const std::string& text) override { shownText = text; }
    int listCount() const override;
    std::string list(int index) const override;
    void addItem(const std::string& entry) override { entries.push_back(entry); }
    Units left() const override { return rect.left; }
    void setLeft(Units left) override { rect.left = left; }
    void setTop(Units top) override { rect.top = top; }
    void setWidth(Units width) override;
    Units height() const override { return rect.height; }

    std::string shownText;
    std::vector<std::string> entries;
    // The interface can move the box and change its width but has no height setter, so the height
    // stays at `ownHeight` unless a test writes the field.
    Rect rect{0, 0, 0, ownHeight};
};

// Navigating only records the address. `locationName` and `locationURL` keep what the test put
// there, so a finished load is imitated by setting them by hand.
class Browser final : public platform::Browser {
public:
    // `focus` is null for a frame object, which never takes the focus itself.
    Browser(Units height, Focus* focus) : rect{0, 0, 0, height}, focus(focus) {}

    void setLeft(Units left) override { rect.left = left; }
    void setWidth(Units width) override;
    Units top() const override { return rect.top; }
    void setTop(Units top) override { rect.top = top; }
    Units height() const override { return rect.height; }
    void setHeight(Units height) override;
    void Navigate(const std::string& address) override;
    std::string LocationName() const override { return locationName; }
    std::string LocationURL() const override { return locationURL; }
    void SetFocus() override;

    Rect rect;
    std::vector<std::string> navigations;  // every address Navigate was given
    std::string locationName;
    std::string locationURL;
    bool failNavigate = false;  // Navigate throws instead of starting

private:
    // Not owned; when it is not null, the variable must outlive the browser.
    Focus* focus;
};

// The count is the number of resource names given; no picture is loaded, and picture numbers used
// in the tree are not checked against it.
class ImageList final : public platform::ImageList {
public:
    explicit ImageList(std::vector<std::string> pictures) : pictures(std::move(pictures)) {}
    int count() const override { return static_cast<int>(pictures.size()); }

    std::vector<std::string> pictures;
};

// Refers to its parent and children by index, not by pointer, because the nodes live in a vector
// that may move them as it grows.
struct TreeNode {
    std::string key;
    std::string text;
    int index = 0;   // 1, 2, ... in the order of adding
    int parent = 0;  // 0: top level
    platform::Picture image = 0;
    platform::Picture selectedImage = 0;  // 0: none given
    std::vector<int> children;
};

// Nodes are only ever appended through the interface, which is what keeps the numbering in `nodes`
// valid. Removing or reordering entries would break each stored parent, child and selection index.
class Tree final : public platform::Tree {
public:
    Tree(Units height, bool visible) : rect{0, 0, 0, height}, shown(visible) {}

    platform::Node addNode(const std::string& key, const std::string& text,
                           platform::Picture image) override;
    platform::Node addNode(int relative, platform::Relationship relationship,
                           const std::string& key, const std::string& text,
                           platform::Picture image, platform::Picture selectedImage) override;
    std::optional<platform::Node> SelectedItem() const override;
    bool visible() const override { return shown; }
    void setVisible(bool visible) override { shown = visible; }
    void setLeft(Units left) override { rect.left = left; }
    Units top() const override { return rect.top; }
    void setTop(Units top) override { rect.top = top; }
    Units width() const override { return rect.width; }
    void setWidth(Units width) override;
    Units height() const override { return rect.height; }
    void setHeight(Units height) override;

    // Null when the key is unknown. The pointer leads into `nodes`, so it must not be kept across
    // another `addNode`.
    const TreeNode* find(const std::string& key) const;
    // The node as the tree hands it to an event, as a user's click would.
    platform::Node node(const std::string& key) const;
    // Both key lists come in the order of adding, with no sorting.
    std::vector<std::string> topLevelKeys() const;
    std::vector<std::string> childKeys(const std::string& key) const;
    // As the user's click selects a node; an unknown key clears the selection.
    void select(const std::string& key);
    // As the user's in-place edit of a node's label.
    void editText(const std::string& key, const std::string& text);

    Rect rect;
    bool shown;
    std::vector<TreeNode> nodes;  // nodes[i].index == i + 1
    // Index of the selected node, counted from 1; 0 means that nothing is selected.
    int selected = 0;

private:
    // The common end of both `addNode` overloads. `parent` must be 0 or an existing index: the
    // range is checked by the caller, not here.
    platform::Node add(int parent, const std::string& key, const std::string& text,
                       platform::Picture image, platform::Picture selectedImage);
    // Expects valid indices counted from 1 and does not check them.
    std::vector<std::string> keysOf(const std::vector<int>& indices) const;
};

class DriveLister final : public platform::DriveLister {
public:
    explicit DriveLister(const Machine& machine) : machine(machine) {}
    int listCount() const override;
    std::string list(int index) const override;

private:
    // Only referred to, so the machine must outlive the lister. Drives added later appear at the
    // next call.
    const Machine& machine;
};

// Reads the listing when its path is written, like a directory list box.
class DirLister final : public platform::DirLister {
public:
    DirLister(const Machine& machine, const std::string& startFolder);

    std::string path() const override { return folder; }
    void setPath(const std::string& path) override;
    int listCount() const override { return static_cast<int>(listing.size()); }
    std::string list(int index) const override;

private:
    const Machine& machine;
    std::string folder;
    // A copy taken when the path was set. Folders added to the machine afterwards stay out of it
    // until `setPath` is called again, even with the same path.
    std::vector<std::string> listing;
};

}  // namespace fake
