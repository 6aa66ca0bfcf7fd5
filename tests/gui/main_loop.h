#pragma once

#include <glibmm/main.h>

#include <chrono>
#include <functional>

namespace gui_test {

// Runs the GLib main loop until `done` holds or `timeout` passes; returns `done()`.
inline bool runUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto context = Glib::MainContext::get_default();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        context->iteration(false);
        if (!context->pending()) g_usleep(1000);
    }
    return true;
}

// Lets pending events run for `duration`.
inline void runFor(std::chrono::milliseconds duration) {
    runUntil([] { return false; }, duration);
}

}  // namespace gui_test
