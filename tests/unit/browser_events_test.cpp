/*
 * Feeds browser events to the form and checks the window title, the address box and the address
 * list. A completed navigation sets all three from the browser's location name and URL, while a
 * status text changes only the title. The events follow start(), which has already navigated to
 * "/opt/b" and recorded it, so that entry leads the expected lists. Reported addresses are
 * recorded but do not cause a new navigation.
 */
#include "tests/unit/form_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class BrowserEvents : public FormTest {
protected:
    void SetUp() override { start(); }

    std::string title() const { return toolkit.window().title; }
};

TEST_F(BrowserEvents, NavigateCompleteShowsThePageAndRecordsIt) {
    EXPECT_EQ(title(), "B") << "until the first browser event";
    reportComplete("b", "file:///opt/b");
    EXPECT_EQ(title(), "b");
    EXPECT_EQ(toolkit.cboAddress().text(), "file:///opt/b");
    // The same place is listed twice because the list compares texts: the path given at start-up
    // and the URL reported for it differ.
    EXPECT_EQ(history(), (Strings{"/opt/b", "file:///opt/b"})) << "typed and reported forms";

    reportComplete("Ünïcode ✓ page", "http://127.0.0.1:8080/p?q=1");
    EXPECT_EQ(title(), "Ünïcode ✓ page");
    EXPECT_EQ(history(), (Strings{"/opt/b", "file:///opt/b", "http://127.0.0.1:8080/p?q=1"}));
}

TEST_F(BrowserEvents, TypedAndReportedFormsBothEnterTheList) {
    enter("127.0.0.1:8080/old");
    reportComplete("New", "http://127.0.0.1:8080/new");
    EXPECT_EQ(history(),
              (Strings{"/opt/b", "127.0.0.1:8080/old", "http://127.0.0.1:8080/new"}));
    EXPECT_EQ(toolkit.WebBrowser1().navigations.back(), "127.0.0.1:8080/old")
        << "a reported address is not navigated again";
}

// The unconfirmed text is lost and leaves no entry. The reported URL equals the one already
// entered, so the list does not grow either.
TEST_F(BrowserEvents, TextBeingTypedIsReplacedWhenTheNavigationCompletes) {
    enter("http://127.0.0.1/a");
    type("http://127.0.0.1/b");  // no Enter yet
    reportComplete("A", "http://127.0.0.1/a");
    EXPECT_EQ(toolkit.cboAddress().text(), "http://127.0.0.1/a");
    EXPECT_EQ(history(), (Strings{"/opt/b", "http://127.0.0.1/a"}));
}

// The frame has a name and URL of its own, so the checks would fail if the handler read them from
// the event's arguments instead of the main browser.
TEST_F(BrowserEvents, AFramesEventNamesTheWholePage) {
    auto& page = toolkit.WebBrowser1();
    fake::Browser frame(0, nullptr);
    frame.locationName = "Left frame";
    frame.locationURL = "http://127.0.0.1/left.html";

    reportComplete("Frames", "http://127.0.0.1/frames.html");
    events().WebBrowser1_NavigateComplete2(frame, frame.locationURL);
    EXPECT_EQ(title(), "Frames");
    EXPECT_EQ(toolkit.cboAddress().text(), "http://127.0.0.1/frames.html");
    EXPECT_EQ(history(), (Strings{"/opt/b", "http://127.0.0.1/frames.html"}))
        << "the second event adds nothing new";

    // The name in front of the status text is also still the whole page's after the frame's event.
    events().WebBrowser1_StatusTextChange("Done");
    EXPECT_EQ(title(), "Frames  Done");
    EXPECT_EQ(page.navigations, Strings{"/opt/b"});
}

struct StatusCase {
    const char* name;
    std::string locationName;
    std::string text;
    std::string title;
};
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class StatusText : public BrowserEvents, public ::testing::WithParamInterface<StatusCase> {};

// The browser's URL is set to something other than the typed text, so a status handler that also
// refreshed the box or the list would be noticed.
TEST_P(StatusText, TitleIsTheLocationNameTwoBlanksAndTheText) {
    enter("http://127.0.0.1/typed");
    toolkit.WebBrowser1().locationName = GetParam().locationName;
    toolkit.WebBrowser1().locationURL = "http://127.0.0.1/elsewhere";
    events().WebBrowser1_StatusTextChange(GetParam().text);
    EXPECT_EQ(title(), GetParam().title);
    EXPECT_EQ(toolkit.cboAddress().text(), "http://127.0.0.1/typed") << "the box is left";
    EXPECT_EQ(history(), (Strings{"/opt/b", "http://127.0.0.1/typed"}));
}

// The two blanks are added whatever the parts are: an empty text leaves them at the end of the
// title, an empty name at its start. Blanks of the parts are kept too, so " a " and " b " end up
// with four between the letters.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatusText,
    ::testing::Values(
        StatusCase{"Done", "Example", "Done", "Example  Done"},
        StatusCase{"EmptyText", "Example", "", "Example  "},
        StatusCase{"EmptyName", "", "Opening page http://127.0.0.1/...",
                   "  Opening page http://127.0.0.1/..."},
        StatusCase{"LinkUnderPointer", "Ärger ✓", "http://127.0.0.1/x y",
                   "Ärger ✓  http://127.0.0.1/x y"},
        StatusCase{"BlanksKept", " a ", " b ", " a    b "}),
    [](const auto& info) { return std::string(info.param.name); });

// While the new page opens, the status still stands behind the old name. Completion replaces the
// whole title, dropping the status text, and the next status is put behind the new name.
TEST_F(BrowserEvents, StatusAndCompletionFollowEachOther) {
    toolkit.WebBrowser1().locationName = "Old";
    events().WebBrowser1_StatusTextChange("Opening page http://127.0.0.1/new...");
    EXPECT_EQ(title(), "Old  Opening page http://127.0.0.1/new...");
    reportComplete("New", "http://127.0.0.1/new");
    EXPECT_EQ(title(), "New");
    events().WebBrowser1_StatusTextChange("Done");
    EXPECT_EQ(title(), "New  Done");
}

}  // namespace
