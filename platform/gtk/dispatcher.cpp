#include "platform/gtk/dispatcher.h"

#include <cstdio>

namespace platform::gtk {

void reportFailure(const char* event, const char* message) noexcept {
    // One line, written at once, so that it stays whole beside other output.
    std::fprintf(stderr, "B: %s: %s\n", event, message);
    std::fflush(stderr);
}

}  // namespace platform::gtk
