#include "platform/gtk/address_fixup.h"

#include <glib.h>

#include <array>
#include <string_view>

namespace platform::gtk {

namespace {

// Schemes whose addresses have no "//" after the colon.
constexpr std::array<const char*, 5> opaqueSchemes{"about", "data", "blob", "mailto",
                                                   "view-source"};

bool hasScheme(const std::string& address) {
    // Not g_uri_peek_scheme: it interns every scheme it sees for the rest of the run.
    g_autofree char* scheme = g_uri_parse_scheme(address.c_str());
    if (!scheme) return false;
    const std::string_view name(scheme);
    // A host and port ("localhost:8080") looks like a scheme; only "//" after it makes one.
    if (std::string_view(address).substr(name.size() + 1).starts_with("//")) return true;
    for (auto opaque : opaqueSchemes) {
        if (g_ascii_strcasecmp(scheme, opaque) == 0) return true;
    }
    return false;
}

std::string fileUri(const std::string& path) {
    // No file name holds a NUL byte; the C string would name a shorter path instead.
    if (path.find('\0') != std::string::npos) return "about:blank";
    g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    // Only a relative path fails, and every path here starts with "/".
    return uri ? std::string(uri) : "about:blank";
}

}  // namespace

std::string addressToUri(const std::string& address) {
    if (address.empty()) return "about:blank";
    if (address.front() == '/') return fileUri(address);
    if (hasScheme(address)) return address;
    return "http://" + address;
}

}  // namespace platform::gtk
