// The address box in a real window.
#include "platform/error.h"
#include "platform/gtk/gtk_combo_box.h"
#include "platform/gtk/units.h"
#include "tests/gui/window_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gui_test::WindowTest;
using gui_test::runUntil;
using gui_test::xdotool;

// Drives the address combo box in a real window: keys go in through xdotool, and results are read
// back both from the control and from the GTK widget under it. The fixture builds the box on the
// window's area, and its key presses land in the shared `events` recorder. Input and layout take
// effect through the main loop, so tests wait with `runUntil` before checking them. Width is set
// in units of 15 to a pixel, so 6285 units give the 419 pixels the last test expects.
class AddressBoxTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        address.setLeft(0);
        address.setTop(0);
        address.setWidth(6285);
    }

    // Reads column 0 of the widget's own model, not the control's list, so a test can compare what
    // GTK shows with what was added.
    std::vector<std::string> shownList() {
        std::vector<std::string> rows;
        for (const auto& row : address.widget().get_model()->children()) {
            Glib::ustring text;
            row.get_value(0, text);
            rows.push_back(text);
        }
        return rows;
    }

    platform::gtk::ComboBox address{area(), events};
};

TEST_F(AddressBoxTest, TypedKeysAreRaisedAndGoIntoTheBox) {
    // An unmapped entry cannot take the focus, and the keys would go nowhere.
    ASSERT_TRUE(runUntil([&] { return address.widget().get_entry()->get_mapped(); }));
    focusWindow();
    address.widget().get_entry()->grab_focus();
    xdotool("type --delay 20 ab");
    xdotool("key Return");
    ASSERT_TRUE(runUntil([&] { return events.keys.size() == 3; }));
    EXPECT_EQ(events.keys, (std::vector<int>{97, 98, 13}));
    EXPECT_EQ(address.text(), "ab");

    // A failing KeyPress does not swallow the key.
    events.onKey = [](int) { throw platform::Error("broken"); };
    testing::internal::CaptureStderr();
    xdotool("key c");
    ASSERT_TRUE(runUntil([&] { return events.keys.size() == 4; }));
    // The whole output is compared, so one extra line on stderr also fails.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "B: cboAddress_KeyPress: broken\n");
    EXPECT_EQ(address.text(), "abc");
    events.onKey = nullptr;

    // From "abc", BackSpace leaves "ab", Escape and KP_Enter add nothing, then shift+a and space
    // make "abA ".
    const std::pair<const char*, int> keys[] = {
        {"BackSpace", 8}, {"Escape", 27}, {"KP_Enter", 13}, {"shift+a", 65}, {"space", 32}};
    for (const auto& [key, code] : keys) {
        const auto before = events.keys.size();
        xdotool(std::string("key ") + key);
        ASSERT_TRUE(runUntil([&] { return events.keys.size() == before + 1; })) << key;
        EXPECT_EQ(events.keys.back(), code) << key;
    }
    EXPECT_EQ(address.text(), "abA ");

    // Keys that type no character raise nothing.
    const auto before = events.keys.size();
    // Keys arrive in order, so once the final z is counted the ones before it have been handled.
    xdotool("key Left Delete Home shift+End F2 z");
    ASSERT_TRUE(runUntil([&] { return events.keys.size() > before; }));
    EXPECT_EQ(events.keys.size(), before + 1);
    EXPECT_EQ(events.keys.back(), 'z');
}

TEST_F(AddressBoxTest, ListKeepsEntriesInAddedOrder) {
    // The repeated "a", the "A" and the trailing space would expose sorting, merging or trimming.
    const std::vector<std::string> entries = {"b", "a", "A", "a ", "http://127.0.0.1/", "a"};
    for (const std::string& entry : entries) address.addItem(entry);
    ASSERT_EQ(address.listCount(), static_cast<int>(entries.size()));
    for (int i = 0; i < address.listCount(); ++i) EXPECT_EQ(address.list(i), entries[i]);
    EXPECT_EQ(shownList(), entries);
    EXPECT_THROW(address.list(address.listCount()), platform::Error);
    EXPECT_THROW(address.list(-1), platform::Error);
}

TEST_F(AddressBoxTest, TextKeepsItsBytes) {
    const std::string texts[] = {
        "", "/home/user/My Folder", "/tmp/\xc3\xa9t\xc3\xa9", "/tmp/\xff\xfe-latin1-\xe9",
        std::string(100000, 'x'),
    };
    for (const std::string& text : texts) {
        address.setText(text);
        EXPECT_TRUE(address.text() == text) << text.size() << " bytes";
        const std::string shown = address.widget().get_entry_text();
        // GTK text must be valid UTF-8, so the shown text may differ from the bytes `text()`
        // returns.
        EXPECT_TRUE(g_utf8_validate(shown.data(), shown.size(), nullptr));
    }
    // Entries keep their bytes too, and choosing one puts those into the text.
    address.addItem("/tmp/\xff");
    // A different text first, so that the check below passes only if choosing the entry changed
    // it.
    address.setText("other");
    address.widget().set_active(0);
    EXPECT_EQ(address.text(), "/tmp/\xff");
    EXPECT_EQ(address.list(0), "/tmp/\xff");
}

TEST_F(AddressBoxTest, HeightIsTheBoxsOwn) {
    int minimum = 0, natural = 0;
    address.widget().get_preferred_height(minimum, natural);
    EXPECT_GT(natural, 0);
    EXPECT_EQ(address.height(), natural * 15);
    // Allocation follows in a later pass of the main loop, hence the wait.
    EXPECT_TRUE(runUntil([&] {
        return address.widget().get_allocated_height() == natural &&
               address.widget().get_allocated_width() == 419;
    }));
    EXPECT_EQ(address.left(), 0);
}

}  // namespace
