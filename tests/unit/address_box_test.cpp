/*
 * Drives the address box through key presses and checks what Enter does: navigate to the text,
 * record it in the list and move the focus to the page. start() runs before each test and leaves
 * one navigation and one list entry, "/opt/b", which is why the expected lists begin with it. The
 * cases pin which texts count as the same entry, and that a failed navigation leaves list and
 * focus alone.
 */
#include "tests/unit/form_fixture.h"

#include "platform/error.h"

namespace {

using Strings = std::vector<std::string>;

class AddressBox : public FormTest {
protected:
    void SetUp() override { start(); }

    Strings navigations() const { return toolkit.WebBrowser1().navigations; }
};

TEST_F(AddressBox, EnterNavigatesRecordsAndMovesTheFocusToThePage) {
    enter("http://127.0.0.1:8080/a");
    EXPECT_EQ(navigations(), (Strings{"/opt/b", "http://127.0.0.1:8080/a"}));
    EXPECT_EQ(history(), (Strings{"/opt/b", "http://127.0.0.1:8080/a"}));
    EXPECT_EQ(toolkit.cboAddress().text(), "http://127.0.0.1:8080/a");
    EXPECT_EQ(toolkit.focus, fake::Focus::Page);
}

TEST_F(AddressBox, OtherKeysOnlyGoIntoTheBox) {
    toolkit.cboAddress().shownText = "http://127.0.0.1/";
    // 10, 12 and 14 lie close to Enter's 13. 13 + 256 has 13 in its low byte, so a handler that
    // cuts the key down to a byte would wrongly navigate.
    for (int key : {int{'a'}, int{' '}, 8, 9, 10, 12, 14, 27, 0, 127, 255, 13 + 256}) {
        SCOPED_TRACE(key);
        pressKey(key);
    }
    EXPECT_EQ(navigations(), Strings{"/opt/b"});
    EXPECT_EQ(history(), Strings{"/opt/b"});
    EXPECT_EQ(toolkit.focus, fake::Focus::AddressBox);
}

struct HistoryCase {
    const char* name;
    Strings typed;    // each confirmed with Enter, after start-up recorded "/opt/b"
    Strings history;  // the whole list afterwards
};
// GoogleTest finds this overload by its name and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const HistoryCase& c, std::ostream* out) { *out << c.name; }

class History : public AddressBox, public ::testing::WithParamInterface<HistoryCase> {};

// Navigations and list are compared separately because they differ on repeats: a known address is
// navigated again but neither added nor moved.
TEST_P(History, KeepsEachDistinctAddressOnceInOrder) {
    for (const auto& address : GetParam().typed) enter(address);

    Strings expectedNavigations{"/opt/b"};
    expectedNavigations.insert(expectedNavigations.end(), GetParam().typed.begin(),
                               GetParam().typed.end());
    EXPECT_EQ(navigations(), expectedNavigations) << "every Enter navigates, text as typed";
    EXPECT_EQ(history(), GetParam().history);
}

// Entries match only when their bytes are equal, so case and blanks make new ones, and an empty
// text is an entry as well. In "Revisits" five Enters give six navigations with the one from
// start-up, but the list holds just "/opt/b", "a" and "b".
INSTANTIATE_TEST_SUITE_P(
    Addresses, History,
    ::testing::Values(
        HistoryCase{"AlreadyInTheList", {"/opt/b"}, {"/opt/b"}},
        HistoryCase{"CaseDiffers", {"http://h/X", "http://h/x"},
                    {"/opt/b", "http://h/X", "http://h/x"}},
        HistoryCase{"TrailingBlank", {"http://h/", "http://h/ "},
                    {"/opt/b", "http://h/", "http://h/ "}},
        HistoryCase{"LeadingBlank", {" http://h/", "http://h/"},
                    {"/opt/b", " http://h/", "http://h/"}},
        HistoryCase{"EmptyAddress", {"", ""}, {"/opt/b", ""}},
        HistoryCase{"PrefixOfAnEntry", {"http://h/ab", "http://h/a"},
                    {"/opt/b", "http://h/ab", "http://h/a"}},
        HistoryCase{"Revisits", {"a", "b", "a", "/opt/b", "b"}, {"/opt/b", "a", "b"}},
        HistoryCase{"NotCompletedOrValidated", {"example.com", "not an address"},
                    {"/opt/b", "example.com", "not an address"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddressBox, ChosenListEntryIsNavigatedWithoutANewEntry) {
    enter("http://h/a");
    enter("http://h/b");
    auto& box = toolkit.cboAddress();
    // Entry 0 is "/opt/b" from start-up, so entry 1 is the first address typed above.
    box.shownText = box.entries[1];  // as choosing it from the drop-down list does
    pressKey(keyEnter);
    EXPECT_EQ(navigations().back(), "http://h/a");
    EXPECT_EQ(history(), (Strings{"/opt/b", "http://h/a", "http://h/b"}));
}

TEST_F(AddressBox, FailingNavigateEndsTheKeyPress) {
    toolkit.WebBrowser1().failNavigate = true;
    toolkit.cboAddress().shownText = "http://h/a";
    int KeyAscii = keyEnter;
    // The error must reach the caller. The checks after it pin the order: navigating comes first,
    // so a throw skips both the recording and the focus change.
    EXPECT_THROW(events().cboAddress_KeyPress(KeyAscii), platform::Error);
    EXPECT_EQ(history(), Strings{"/opt/b"}) << "not recorded";
    EXPECT_EQ(toolkit.focus, fake::Focus::AddressBox) << "the focus stays";
    EXPECT_EQ(toolkit.cboAddress().text(), "http://h/a");

    // The box still holds the text, so Enter alone tries again. The expected list has the address
    // once: the failed attempt left no trace.
    toolkit.WebBrowser1().failNavigate = false;
    pressKey(keyEnter);
    EXPECT_EQ(navigations(), (Strings{"/opt/b", "http://h/a"}));
    EXPECT_EQ(history(), (Strings{"/opt/b", "http://h/a"}));
}

}  // namespace
