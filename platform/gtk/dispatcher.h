#pragma once

#include <exception>

namespace platform::gtk {

// Writes "B: EVENT: MESSAGE" to stderr.
void reportFailure(const char* event, const char* message) noexcept;

// Every toolkit callback enters the system through here, so that no exception reaches
// GTK's or WebKit's C code: a failure ends the event procedure it left and nothing else.
template <typename Procedure>
void dispatch(const char* event, Procedure&& procedure) noexcept {
    try {
        procedure();
    } catch (const std::exception& failure) {
        reportFailure(event, failure.what());
    } catch (...) {
        reportFailure(event, "unknown failure");
    }
}

}  // namespace platform::gtk
