#pragma once

#include <string>

namespace platform {

// The one item of the menu bar. Its Click event reaches Form1 through platform::Events.
class MenuItem {
public:
    virtual ~MenuItem() = default;

    // The caption as designed; the letter after "&" is the access key.
    virtual std::string caption() const = 0;
};

}  // namespace platform
