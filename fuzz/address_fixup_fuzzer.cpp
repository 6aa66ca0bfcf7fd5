// Checks the address fixup's rules on any text: a local path comes back as a file
// address naming exactly that path (a blank page when no file can have that name),
// text with a scheme as it is, other text with "http://" in front; nothing throws and
// nothing comes back empty.
#include "platform/gtk/address_fixup.h"

#include <glib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, const std::string& uri) {
    std::fprintf(stderr, "address fixup: %s (got %zu bytes: %s)\n", what, uri.size(), uri.c_str());
    std::abort();
}

bool isSchemeCharacter(char c) {
    return g_ascii_isalnum(c) || c == '+' || c == '-' || c == '.';
}

// The scheme an address starts with by the URI grammar, "" for none. Written apart
// from the fixup so that the two can disagree.
std::string schemeOf(std::string_view text) {
    if (text.empty() || !g_ascii_isalpha(text.front())) return "";
    std::size_t end = 1;
    while (end < text.size() && isSchemeCharacter(text[end])) ++end;
    if (end == text.size() || text[end] != ':') return "";
    std::string scheme(text.substr(0, end));
    for (char& c : scheme) c = g_ascii_tolower(c);
    return scheme;
}

bool goesAsItIs(std::string_view text) {
    constexpr std::array<std::string_view, 5> withoutSlashes{"about", "data", "blob", "mailto",
                                                             "view-source"};
    const std::string scheme = schemeOf(text);
    if (scheme.empty()) return false;
    if (text.substr(scheme.size() + 1).starts_with("//")) return true;
    for (std::string_view name : withoutSlashes)
        if (scheme == name) return true;
    return false;
}

void checkFileUri(const std::string& path, const std::string& uri) {
    if (!uri.starts_with("file://")) fail("a path gave no file address", uri);
    char* host = nullptr;
    std::unique_ptr<char, decltype(&g_free)> back(
        g_filename_from_uri(uri.c_str(), &host, nullptr), &g_free);
    std::unique_ptr<char, decltype(&g_free)> hostHolder(host, &g_free);
    if (!back) fail("the file address is no valid file address", uri);
    if (host) fail("the file address names a host", uri);
    if (path != back.get()) fail("the file address names another path", uri);
}

void check(const std::string& text) {
    std::string uri;
    try {
        uri = platform::gtk::addressToUri(text);
    } catch (const std::exception& error) {
        fail("threw", error.what());
    } catch (...) {
        fail("threw", "something not a std::exception");
    }
    if (uri.empty()) fail("empty address", uri);
    if (text.empty()) {
        if (uri != "about:blank") fail("the empty text is no blank page", uri);
    } else if (text.front() == '/') {
        // A NUL byte ends a C string: opening what precedes it would open another file.
        if (text.find('\0') == std::string::npos)
            checkFileUri(text, uri);
        else if (uri != "about:blank")
            fail("a path with a NUL byte gave a page", uri);
    } else if (goesAsItIs(text)) {
        if (uri != text) fail("an address with a scheme was changed", uri);
    } else if (uri != "http://" + text) {
        fail("a host did not get http://", uri);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
