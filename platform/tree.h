#pragma once

#include "platform/geometry.h"

#include <optional>
#include <string>

namespace platform {

// One node of the tree, as the window sees it: a snapshot of its key, text and index.
class Node {
public:
    Node(std::string key, std::string text, int index)
        : key_(std::move(key)), text_(std::move(text)), index_(index) {}

    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    // Identifies the node within the tree, in the tree's own numbering.
    int Index() const { return index_; }

private:
    std::string key_;
    std::string text_;
    int index_;
};

enum class Relationship { Child = 4 };

// Picture numbers in the bound image list, counted from 1.
using Picture = int;

// The folder tree. Its NodeClick and DblClick events reach Form1 through platform::Events.
class Tree {
public:
    virtual ~Tree() = default;

    // Adds a top-level node at the end of the top level.
    // Fails, adding nothing, when `key` is already anywhere in the tree.
    virtual Node addNode(const std::string& key, const std::string& text, Picture image) = 0;
    // Adds a node at the end of the children of the node with index `relative`.
    // Fails, adding nothing, when `key` is already in the tree or `relative` is no node.
    virtual Node addNode(int relative, Relationship relationship, const std::string& key,
                         const std::string& text, Picture image, Picture selectedImage) = 0;

    virtual std::optional<Node> SelectedItem() const = 0;

    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setLeft(Units left) = 0;
    virtual Units top() const = 0;
    virtual void setTop(Units top) = 0;
    virtual Units width() const = 0;
    virtual void setWidth(Units width) = 0;
    virtual Units height() const = 0;
    // Fails for a negative height, keeping the old one.
    virtual void setHeight(Units height) = 0;
};

}  // namespace platform
