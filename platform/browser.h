#pragma once

#include "platform/geometry.h"

#include <string>

namespace platform {

// The page area. Its NavigateComplete2 and StatusTextChange events reach Form1 through
// platform::Events.
class Browser {
public:
    virtual ~Browser() = default;

    virtual void setLeft(Units left) = 0;
    virtual void setWidth(Units width) = 0;
    virtual Units top() const = 0;
    virtual void setTop(Units top) = 0;
    virtual Units height() const = 0;
    // Fails for a negative height, keeping the old one.
    virtual void setHeight(Units height) = 0;

    // Starts going to `address` (a web address or a local path) and returns; the
    // completion is reported later by NavigateComplete2.
    virtual void Navigate(const std::string& address) = 0;
    // A short name of the current location: the page's title, a folder's name.
    virtual std::string LocationName() const = 0;
    // The full address of the current location, usable for Navigate.
    virtual std::string LocationURL() const = 0;
    // Moves the keyboard focus into the page.
    virtual void SetFocus() = 0;
};

}  // namespace platform
