/*
 * Checks addressToUri, which turns the text typed as an address into the address given to the
 * engine. The first test compares typed text with exact results, row by row, covering the blank
 * page, local paths, schemes and bare hosts. The others pass very long or malformed text and ask
 * that nothing is thrown, that the result is not empty and that a long host comes back whole.
 */
#include "platform/gtk/address_fixup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::gtk::addressToUri;

struct Case {
    std::string typed;
    std::string expected;
};

TEST(AddressFixup, TypedTextBecomesTheAddressTheEngineIsGiven) {
    const Case cases[] = {
        // the empty text: a blank page
        {"", "about:blank"},
        // absolute local paths: file addresses, escaped
        {"/", "file:///"},
        {"/usr/share", "file:///usr/share"},
        {"/usr/share/", "file:///usr/share/"},
        {"/tmp/a b#c?d", "file:///tmp/a%20b%23c%3Fd"},
        {"/tmp/\xc3\xa9t\xc3\xa9", "file:///tmp/%C3%A9t%C3%A9"},
        {"/tmp/\xff\xfe", "file:///tmp/%FF%FE"},  // not UTF-8: the bytes are kept
        // a scheme followed by "//": as it is, case kept
        {"http://example.com/", "http://example.com/"},
        {"HTTP://Example.com/X", "HTTP://Example.com/X"},
        {"https://127.0.0.1:8443/a?b#c", "https://127.0.0.1:8443/a?b#c"},
        {"file:///etc/", "file:///etc/"},
        {"ftp://host/file", "ftp://host/file"},
        {"x-custom+1.0://thing", "x-custom+1.0://thing"},
        // schemes without "//": as they are
        {"about:blank", "about:blank"},
        {"About:Blank", "About:Blank"},
        {"data:text/html,<b>hi</b>", "data:text/html,<b>hi</b>"},
        {"blob:http://127.0.0.1/1234", "blob:http://127.0.0.1/1234"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"view-source:http://example.com/", "view-source:http://example.com/"},
        // a host, a host and port, an address without a scheme: http
        {"example.com", "http://example.com"},
        {"example.com/path?q=1", "http://example.com/path?q=1"},
        {"localhost:8080", "http://localhost:8080"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        {"192.168.0.1:8080/x", "http://192.168.0.1:8080/x"},
        {"127.0.0.1:1/alpha.html", "http://127.0.0.1:1/alpha.html"},
        {"[::1]:8080/", "http://[::1]:8080/"},
        {"user@host", "http://user@host"},
        // not a scheme: a digit first, a blank, a colon without "//"
        {"1abc://x", "http://1abc://x"},
        {"ab c://x", "http://ab c://x"},
        {"javascript:alert(1)", "http://javascript:alert(1)"},
        {"relative/path", "http://relative/path"},
        {" example.com", "http:// example.com"},
        {"c:/windows", "http://c:/windows"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addressToUri(c.typed), c.expected) << "typed: " << c.typed;
    }
}

TEST(AddressFixup, NeverThrowsForHostileText) {
    // The explicit lengths keep the zero bytes inside the text; built from the literal alone,
    // "a\0b" would end after "a" instead of holding 3 bytes.
    const std::string hostile[] = {
        std::string(100000, 'a'),
        "/" + std::string(100000, 'x'),
        "http://" + std::string(100000, '/'),
        std::string("\x01\x02\x1b[0m\x7f\r\n\t"),
        std::string("a\0b", 3),
        std::string("/tmp/a\0b", 8),
        std::string("\0http://x", 9),
        "\xff\xfe\xfd",
        "\xc3",
        "http:",
        ":",
        "://",
        "/",
    };
    for (const auto& text : hostile) {
        std::string uri;
        // The size is printed instead of the text, which may hold control bytes or 100000
        // characters. If the call throws, uri stays empty and the next check fails as well.
        EXPECT_NO_THROW(uri = addressToUri(text)) << text.size();
        EXPECT_FALSE(uri.empty());
    }
}

TEST(AddressFixup, LongTextKeepsEveryCharacter) {
    const std::string host(100000, 'h');
    EXPECT_EQ(addressToUri(host), "http://" + host);
}

}  // namespace
