#pragma once

namespace platform {

// The pictures of the tree's nodes, numbered from 1.
class ImageList {
public:
    virtual ~ImageList() = default;

    virtual int count() const = 0;
};

}  // namespace platform
