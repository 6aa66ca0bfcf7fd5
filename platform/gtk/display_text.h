#pragma once

#include <glib.h>

#include <string>

namespace platform::gtk {

// `text` as GTK can show it: bytes that are no valid UTF-8 become replacement
// characters. The system keeps the original bytes; only the screen gets this copy.
inline std::string displayText(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

}  // namespace platform::gtk
