#pragma once

#include "platform/geometry.h"

#include <string>

namespace platform {

// A drop-down combo box: an editable text line with an unsorted list below it.
// Its KeyPress event reaches Form1 through platform::Events.
class ComboBox {
public:
    virtual ~ComboBox() = default;

    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;

    virtual int listCount() const = 0;
    // Entry at `index`, 0 <= index < listCount().
    virtual std::string list(int index) const = 0;
    // Appends at the end of the list.
    virtual void addItem(const std::string& entry) = 0;

    virtual Units left() const = 0;
    virtual void setLeft(Units left) = 0;
    virtual void setTop(Units top) = 0;
    virtual void setWidth(Units width) = 0;
    // The box's own height, chosen by the toolkit.
    virtual Units height() const = 0;
};

}  // namespace platform
