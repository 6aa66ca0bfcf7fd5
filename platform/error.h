#pragma once

#include <stdexcept>

namespace platform {

// Raised by every platform operation that fails; the message is meant for a person.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
