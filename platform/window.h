#pragma once

#include "platform/geometry.h"

#include <string>

namespace platform {

// The top-level window. Its events (Load, Resize) and the menu item's Click reach Form1
// through platform::Events.
class Window {
public:
    virtual ~Window() = default;

    // The area below the menu bar.
    virtual Units innerWidth() const = 0;
    virtual Units innerHeight() const = 0;

    virtual void setTitle(const std::string& title) = 0;
};

}  // namespace platform
