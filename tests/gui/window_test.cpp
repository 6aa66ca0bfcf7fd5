// The window, its menu item and the control area in a real window.
#include "platform/error.h"
#include "platform/gtk/gtk_combo_box.h"
#include "platform/gtk/units.h"
#include "tests/gui/window_fixture.h"

#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using gui_test::WindowTest;
using gui_test::runUntil;
using gui_test::xdotool;
using platform::Units;

double dpi() { return platform::gtk::screenDotsPerInch(); }

TEST_F(WindowTest, FirstInnerSizeIsTheDesignedOne) {
    // The pixel numbers in these tests hold at this resolution only: a pixel is then 15 units, so
    // the design's 6285 x 6000 units make 419 x 400 pixels.
    ASSERT_EQ(dpi(), 96.0);
    ASSERT_FALSE(events.sizes.empty());
    // The very first size raised must already be the designed one, not some provisional size from
    // before the layout.
    EXPECT_EQ(events.sizes.front(), std::make_pair(Units(6285), Units(6000)));
    EXPECT_EQ(area().get_allocated_width(), 419);
    EXPECT_EQ(area().get_allocated_height(), 400);
    EXPECT_GT(menuHeight(), 0) << "the inner area lies below the menu bar";
}

TEST_F(WindowTest, ResizeIsRaisedWithEachNewInnerSize) {
    const std::pair<int, int> sizes[] = {{600, 500}, {600, 450}, {300, 200}, {419, 400}};
    for (auto [width, height] : sizes) {
        resizeInner(width, height);
        ASSERT_TRUE(runUntil([&] {
            // Only the latest size is compared, since the window may pass through others on the
            // way. The second pair changes the height alone, which must raise the event as well.
            return events.sizes.back() == std::make_pair(Units(width * 15), Units(height * 15));
        })) << width << "x" << height;
        EXPECT_EQ(window.innerWidth(), width * 15);
        EXPECT_EQ(window.innerHeight(), height * 15);
    }
}

TEST_F(WindowTest, MovingChildrenInResizeDoesNotRaiseItAgain) {
    Gtk::DrawingArea pane;
    pane.show();
    platform::gtk::Placement placement(area(), pane);
    // As the layout does: the pane follows the inner size.
    events.onResize = [&] {
        // For an inner area of 500 x 420 pixels, which is 7500 x 6300 units, the pane gets 3750
        // units or 250 pixels across, and 6000 units or 400 pixels down.
        placement.setWidth(window.innerWidth() / 2);
        placement.setHeight(window.innerHeight() - 300);
    };
    resizeInner(500, 420);
    ASSERT_TRUE(runUntil([&] { return pane.get_allocated_width() == 250; }));
    EXPECT_EQ(pane.get_allocated_height(), 400);
    const auto raised = events.sizes.size();

    // Moving a child makes the area lay itself out again at the same size. If that raised
    // Form_Resize, a handler that places children would keep calling itself.
    placement.setLeft(150);
    ASSERT_TRUE(runUntil([&] { return pane.get_allocation().get_x() == 10; }));
    gui_test::runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(events.sizes.size(), raised);
}

TEST_F(WindowTest, PlacementPutsTheWidgetAtTheWrittenRectangle) {
    struct Case {
        Units left, top, width, height;
        int x, y, pixelWidth, pixelHeight;
    };
    // Units come first, then the pixels expected at 15 units each. The third pane ends at 7500
    // units, 500 pixels, beyond the area's 419, and still gets its full size; the fourth starts at
    // -300 units, which is -20 pixels.
    const Case cases[] = {
        {0, 0, 1500, 750, 0, 0, 100, 50},
        {150, 300, 4500, 3000, 10, 20, 300, 200},
        {4500, 5400, 3000, 3000, 300, 360, 200, 200},  // reaches past the edge
        {-300, -150, 1500, 1500, -20, -10, 100, 100},
    };
    Gtk::DrawingArea pane;
    pane.show();
    platform::gtk::Placement placement(area(), pane);
    for (const Case& c : cases) {
        placement.setLeft(c.left);
        placement.setTop(c.top);
        placement.setWidth(c.width);
        placement.setHeight(c.height);
        EXPECT_EQ(placement.left(), c.left);
        EXPECT_EQ(placement.top(), c.top);
        EXPECT_EQ(placement.width(), c.width);
        EXPECT_EQ(placement.height(), c.height);
        const Gdk::Rectangle expected(c.x, c.y, c.pixelWidth, c.pixelHeight);
        // The setters only store the values, and the allocation follows when the main loop runs
        // the layout.
        EXPECT_TRUE(runUntil([&] { return pane.get_allocation() == expected; }))
            << c.left << "," << c.top << " " << c.width << "x" << c.height << " placed at "
            << pane.get_allocation().get_x() << "," << pane.get_allocation().get_y() << " "
            << pane.get_allocated_width() << "x" << pane.get_allocated_height();
    }
    // GTK's smallest allocation is one pixel.
    placement.setLeft(0);
    placement.setTop(0);
    placement.setWidth(0);
    placement.setHeight(0);
    EXPECT_TRUE(runUntil([&] { return pane.get_allocation() == Gdk::Rectangle(0, 0, 1, 1); }));
}

TEST_F(WindowTest, ReadsReturnTheUnitsAsWritten) {
    Gtk::DrawingArea pane;
    platform::gtk::Placement placement(area(), pane);
    // Several of these are no whole number of pixels: 1571.25 units are 104.75. Reading back must
    // give the written value, not one rounded to the pixel grid.
    const Units values[] = {0, 7, 1571.25f, 6284.9f, 100000};
    for (Units value : values) {
        placement.setLeft(value);
        placement.setTop(value);
        placement.setWidth(value);
        placement.setHeight(value);
        EXPECT_EQ(placement.left(), value);
        EXPECT_EQ(placement.top(), value);
        EXPECT_EQ(placement.width(), value);
        EXPECT_EQ(placement.height(), value);
    }
}

TEST_F(WindowTest, NegativeSizeIsRefusedAndTheOldOneKept) {
    Gtk::DrawingArea pane;
    pane.show();
    platform::gtk::Placement placement(area(), pane);
    placement.setWidth(1500);
    placement.setHeight(750);
    // -0.5 is less than a pixel, yet still negative. NaN is false in every comparison, so a plain
    // test for less than zero would let it through.
    const Units refused[] = {-1, -0.5f, -6000, std::nanf("")};
    for (Units value : refused) {
        try {
            placement.setHeight(value);
            ADD_FAILURE() << "height " << value << " was taken";
        } catch (const platform::Error& failure) {
            // The message has to name the property that was refused.
            EXPECT_NE(std::string(failure.what()).find("height"), std::string::npos)
                << failure.what();
        }
        EXPECT_THROW(placement.setWidth(value), platform::Error);
        EXPECT_EQ(placement.height(), 750);
        EXPECT_EQ(placement.width(), 1500);
    }
    EXPECT_TRUE(runUntil([&] {
        return pane.get_allocated_width() == 100 && pane.get_allocated_height() == 50;
    }));
}

TEST_F(WindowTest, HiddenChildrenGetNoSpaceAndShownOnesArePlaced) {
    Gtk::DrawingArea pane;
    platform::gtk::Placement placement(area(), pane);
    placement.setTop(150);
    placement.setWidth(1500);
    placement.setHeight(1500);
    gui_test::runFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(pane.get_mapped());
    // The rectangle written while the pane was hidden must take effect now: 150 units down are 10
    // pixels.
    pane.show();
    EXPECT_TRUE(runUntil([&] { return pane.get_allocation() == Gdk::Rectangle(0, 10, 100, 100); }));
    EXPECT_TRUE(pane.get_mapped());
}

// The colour of one pixel of the window as the screen shows it.
guint32 pixelAt(Gtk::Window& top, int x, int y) {
    const auto pixbuf = Gdk::Pixbuf::create(top.get_window(), x, y, 1, 1);
    const guint8* p = pixbuf->get_pixels();
    // Packs the three colour bytes as 0xRRGGBB, so pure red reads as 0xff0000. The coordinates
    // count from the top of the whole window, menu bar included.
    return (guint32(p[0]) << 16) | (guint32(p[1]) << 8) | p[2];
}

TEST_F(WindowTest, ChildrenAreClippedAtTheAreasEdge) {
    // A red pane reaching up past the area's top edge must not paint the menu bar.
    Gtk::DrawingArea pane;
    pane.signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
        cr->set_source_rgb(1, 0, 0);
        cr->paint();
        return true;
    });
    pane.show();
    platform::gtk::Placement placement(area(), pane);
    // The pane starts 20 pixels above the area and is 60 high, so 40 pixels of it may show. The
    // points 5 and 15 pixels above the edge both lie in the part to be cut off.
    placement.setTop(-300);
    placement.setWidth(1500);
    placement.setHeight(900);
    const int edge = menuHeight();
    // Red inside the area comes first: until the pane has been painted, its absence above the edge
    // would prove nothing.
    ASSERT_TRUE(runUntil([&] { return pixelAt(top(), 50, edge + 5) == 0xff0000; }));
    EXPECT_NE(pixelAt(top(), 50, edge - 5), 0xff0000u);
    EXPECT_NE(pixelAt(top(), 50, edge - 15), 0xff0000u);
}

TEST_F(WindowTest, WindowShrinksBelowTheSizeOfItsChildren) {
    platform::gtk::ComboBox address(area(), events);
    address.setWidth(6285);
    Gtk::DrawingArea pane;
    pane.show();
    platform::gtk::Placement placement(area(), pane);
    placement.setTop(address.height());
    placement.setWidth(12000);
    placement.setHeight(9000);
    int minimum = -1, natural = -1;
    area().get_preferred_width(minimum, natural);
    // The area must not pass its children's sizes on as its own minimum, or GTK would keep the
    // window from shrinking below them.
    EXPECT_LE(minimum, 1);
    area().get_preferred_height(minimum, natural);
    EXPECT_LE(minimum, 1);

    // Narrower than the address box's own minimum: it keeps that and is cut off.
    resizeInner(100, 20);
    EXPECT_EQ(top().get_allocated_height(), 20 + menuHeight());
    // 12000 units stay 800 pixels in a window of 100: children are cut off, not squeezed.
    EXPECT_EQ(pane.get_allocated_width(), 800);
    EXPECT_GE(address.widget().get_allocated_width(), 100);
}

TEST_F(WindowTest, ShowsTheTitleAndTheMenuCaption) {
    EXPECT_EQ(top().get_title(), "B");
    EXPECT_EQ(platform::gtk::MenuItem("Explorer(&E)").caption(), "Explorer(&E)");
    auto* label = dynamic_cast<Gtk::Label*>(window.menuItem().get_child());
    ASSERT_NE(label, nullptr);
    // get_text() leaves out the mnemonic mark, so the caption's "&E" shows as a plain E, and the
    // access key is reported in lower case.
    EXPECT_EQ(label->get_text(), "Explorer(E)");
    EXPECT_EQ(label->get_mnemonic_keyval(), GDK_KEY_e);
    EXPECT_TRUE(top().get_icon()) << "the window has its icon";

    const std::pair<std::string, std::string> titles[] = {
        {"Example Domain  Done", "Example Domain  Done"},
        {"", ""},
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"a\xff" "b", "a\xef\xbf\xbd" "b"},  // not UTF-8: shown with a replacement
    };
    for (const auto& [written, shown] : titles) {
        window.setTitle(written);
        EXPECT_EQ(top().get_title(), shown);
    }
}

TEST(MnemonicLabel, TurnsTheAccessKeyMarkIntoGtks) {
    // "&" marks the next character, which GTK does with "_". A doubled "&&" stands for one real
    // ampersand, a real underscore is doubled so that GTK does not take it for a mark, and a final
    // "&" has nothing to mark and stays.
    const std::pair<std::string, std::string> cases[] = {
        {"Explorer(&E)", "Explorer(_E)"},
        {"&File", "_File"},
        {"R&&D", "R&D"},
        {"snake_case", "snake__case"},
        {"trailing&", "trailing&"},
        {"plain", "plain"},
    };
    for (const auto& [caption, label] : cases)
        EXPECT_EQ(platform::gtk::mnemonicLabel(caption), label) << caption;
}

TEST_F(WindowTest, MenuItemIsChosenByClickAndByItsAccessKey) {
    focusWindow();
    int x = 0, y = 0;
    top().get_window()->get_origin(x, y);
    const Gtk::Allocation item = window.menuItem().get_allocation();
    // The middle of the item on the screen: the window's origin, plus the item's place in it, plus
    // half its size.
    xdotool("mousemove " + std::to_string(x + item.get_x() + item.get_width() / 2) + " " +
            std::to_string(y + item.get_y() + item.get_height() / 2) + " click 1");
    ASSERT_TRUE(runUntil([&] { return events.menuClicks == 1; }));

    // Takes the pointer off the menu item, so that the second choice can come from the key alone.
    xdotool("mousemove " + std::to_string(x + 200) + " " + std::to_string(y + 200));
    xdotool("key alt+e");
    ASSERT_TRUE(runUntil([&] { return events.menuClicks == 2; }));
    gui_test::runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(events.menuClicks, 2);
}

TEST_F(WindowTest, FailureOfAnEventProcedureIsReportedAndTheWindowGoesOn) {
    events.onMenu = [] { throw platform::Error("Path not found: /x"); };
    // activate() runs the handler before it returns, so both reports are written while stderr is
    // captured and no main loop is needed.
    testing::internal::CaptureStderr();
    window.menuItem().activate();
    window.menuItem().activate();
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "B: mnuTree_Click: Path not found: /x\n"
                       "B: mnuTree_Click: Path not found: /x\n");
    // The counter goes up before the handler throws, so 2 shows that the item still worked after
    // the first failure.
    EXPECT_EQ(events.menuClicks, 2);

    events.onMenu = nullptr;
    resizeInner(500, 300);
    // A later event of another kind still arrives: 500 pixels make 7500 units.
    EXPECT_TRUE(runUntil([&] { return events.sizes.back().first == 7500; }));
}

}  // namespace
