// The window's layout in the real program window: the real Form1 on the real toolkit,
// the window resized for real, the widgets' allocations read back.
#include "app/form1.h"
#include "tests/gui/main_loop.h"
#include "tests/gui/real_input.h"
#include "tests/gui/recording_toolkit.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using gui_test::runUntil;
using gui_test::xdotool;

// Where a widget sits in the inner area, in pixels.
struct Box {
    int x, y, width, height;
};

class LayoutTest : public testing::Test {
protected:
    // Runs `body` once the window shows its first page, then closes the window.
    void runWith(const std::function<void()>& body) {
        Glib::signal_idle().connect_once([&] {
            EXPECT_TRUE(runUntil([&] {
                return top().get_mapped() && !toolkit.events.completions.empty();
            }));
            gui_test::focusWindow(top());
            if (!testing::Test::HasFatalFailure()) body();
            top().close();
        });
        EXPECT_EQ(application.run(), 0);
    }

    Gtk::Window& top() { return toolkit.window->widget(); }
    Gtk::Widget& area() { return toolkit.window->area(); }
    Gtk::Widget& addressBox() { return toolkit.address->widget(); }
    Gtk::Widget& page() { return toolkit.browser->widget(); }
    Gtk::Widget& tree() { return toolkit.tree->widget(); }

    static Box boxOf(Gtk::Widget& widget) {
        const Gtk::Allocation a = widget.get_allocation();
        return {a.get_x(), a.get_y(), a.get_width(), a.get_height()};
    }

    // Resizes the window so that its inner area gets `height` pixels, and waits for it.
    void resizeInner(int width, int height) {
        const int menuBar = top().get_allocated_height() - area().get_allocated_height();
        top().resize(width, height + menuBar);
        ASSERT_TRUE(runUntil([&] {
            return area().get_allocated_width() == width &&
                   area().get_allocated_height() == height;
        })) << area().get_allocated_width() << " x " << area().get_allocated_height();
        gui_test::runFor(std::chrono::milliseconds(100));
    }

    // Alt+E, then waits until the area has placed the panes anew.
    void chooseExplorer(bool treeShownAfter) {
        xdotool("key alt+e");
        ASSERT_TRUE(runUntil([&] {
            return treeShownAfter ? tree().get_mapped() && boxOf(page()).x > 0
                                  : !tree().get_mapped() && boxOf(page()).x == 0;
        }));
    }

    // With the tree shown: the address box across the top, the tree on the left quarter
    // and the page on the rest, both down to the bottom edge (a pixel for rounding).
    void expectFilled(int width, int height) {
        const int boxHeight = boxOf(addressBox()).height;
        const Box tree = boxOf(this->tree()), page = boxOf(this->page());
        EXPECT_EQ(boxOf(addressBox()).width, width);
        EXPECT_NEAR(tree.x, 0, 1);
        EXPECT_NEAR(tree.y, boxHeight, 1);
        EXPECT_NEAR(tree.width, width / 4.0, 1);
        EXPECT_NEAR(tree.y + tree.height, height, 1);
        EXPECT_NEAR(page.x, tree.width, 1);
        EXPECT_NEAR(page.y, boxHeight, 1);
        EXPECT_NEAR(page.x + page.width, width, 1);
        EXPECT_NEAR(page.y + page.height, height, 1);
    }

    int argc = 0;
    char** argv = nullptr;
    platform::gtk::Application application{argc, argv};
    gui_test::RecordingToolkit toolkit{application};
    Form1 form{toolkit};
};

TEST_F(LayoutTest, TreeAndPageFillTheWindowAsItGrowsAndShrinksALittle) {
    runWith([&] {
        chooseExplorer(true);
        expectFilled(area().get_allocated_width(), area().get_allocated_height());
        for (const auto& [width, height] : {std::pair{640, 520}, {900, 700}, {880, 690}}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            resizeInner(width, height);
            expectFilled(width, height);
        }
    });
}

TEST_F(LayoutTest, ShrinkingByMoreThanTheAddressBoxCutsThePanesOffUntilALaterResize) {
    runWith([&] {
        chooseExplorer(true);
        resizeInner(800, 600);
        const int boxHeight = boxOf(addressBox()).height;
        resizeInner(800, 600 - 3 * boxHeight);
        // Both keep their heights and reach past the bottom edge.
        EXPECT_EQ(boxOf(tree()).height, 600 - boxHeight);
        EXPECT_EQ(boxOf(page()).height, 600 - boxHeight);
        EXPECT_EQ(boxOf(tree()).width, 200);
        // A later size change that passes the height test refits them.
        resizeInner(800, 600);
        expectFilled(800, 600);
    });
}

TEST_F(LayoutTest, ExplorerTwiceReturnsToTheEarlierLayout) {
    runWith([&] {
        resizeInner(700, 500);
        const Box before = boxOf(page());
        EXPECT_EQ(before.x, 0);
        EXPECT_EQ(before.width, 700);
        chooseExplorer(true);
        EXPECT_NEAR(boxOf(page()).x, 175, 1);
        chooseExplorer(false);
        const Box after = boxOf(page());
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
    });
}

}  // namespace
