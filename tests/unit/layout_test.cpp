/*
 * Checks how Form_Resize and the Explorer menu item place the address box, the browser and the
 * tree. The box and the tree's quarter width follow the window's width, and the menu item shows or
 * hides the tree, with the browser giving up or regaining that quarter. Pane heights depend on
 * earlier sizes, so the steps of a case must run in order on one form. Start-up has to come first,
 * since its first sizing sets the heights that later ones are measured against.
 */
#include "tests/unit/form_fixture.h"

#include "platform/error.h"

namespace {

using fake::Rect;

// One thing the user does to the window: give it a new inner size, or choose
// "Explorer(&E)".
struct Step {
    // Both sizes are ignored when explorer is true.
    platform::Units width = 0;
    platform::Units height = 0;
    bool explorer = false;
};
constexpr Step explorer{0, 0, true};

struct LayoutCase {
    const char* name;
    std::vector<Step> steps;  // after start-up and the first sizing
    platform::Units boxWidth;
    Rect browser;
    Rect tree;
    bool treeShown;
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class Layout : public FormTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // No drives are added, so the load makes no nodes; the layout does not need them.
    void SetUp() override { start(); }

    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.explorer)
                events().mnuTree_Click();
            else
                resize(step.width, step.height);
        }
    }
};

// Panes are refitted to height - 315 when the window is higher than the browser pane is now. From
// 5685, a height of 5800 gives 5485, while 5685 and 4000 change nothing. In
// LaterSizePassingTheTestRefits 4000 and 5600 are passed over and 5700 gives 5385. At width 0 with
// the tree shown, the browser moves to left 0 but keeps its width of 4713.75.
TEST_P(Layout, FitsTheControlsIntoTheWindow) {
    const LayoutCase& c = GetParam();
    run(c.steps);
    EXPECT_EQ(toolkit.cboAddress().rect, (Rect{0, 0, c.boxWidth, boxHeight}));
    // Quarters such as 1571.25 are exact in binary floating point, so the rectangles can be
    // compared for equality.
    EXPECT_EQ(toolkit.WebBrowser1().rect, c.browser);
    EXPECT_EQ(toolkit.TreeView1().rect, c.tree);
    EXPECT_EQ(toolkit.TreeView1().visible(), c.treeShown);
}

// The first sizing gives both panes 6000 - 315 = 5685; 6285 / 4 = 1571.25.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Layout,
    ::testing::Values(
        LayoutCase{"FirstSizing", {}, 6285, {0, 315, 6285, 5685}, {0, 315, 1571.25, 5685}, false},
        LayoutCase{"ExplorerShowsTheQuarterPane", {explorer}, 6285,
                   {1571.25, 315, 4713.75, 5685}, {0, 315, 1571.25, 5685}, true},
        LayoutCase{"ExplorerTwiceReturns", {explorer, explorer}, 6285, {0, 315, 6285, 5685},
                   {0, 315, 1571.25, 5685}, false},
        LayoutCase{"Grow", {{8000, 9000}}, 8000, {0, 315, 8000, 8685}, {0, 315, 2000, 8685},
                   false},
        LayoutCase{"GrowWithTreeShown", {explorer, {8000, 9000}}, 8000,
                   {2000, 315, 6000, 8685}, {0, 315, 2000, 8685}, true},
        LayoutCase{"GrowThenExplorerTwice", {{8000, 9000}, explorer, explorer}, 8000,
                   {0, 315, 8000, 8685}, {0, 315, 2000, 8685}, false},
        LayoutCase{"TreeWidthFollowsWhileHidden", {{8000, 6000}, explorer}, 8000,
                   {2000, 315, 6000, 5685}, {0, 315, 2000, 5685}, true},
        LayoutCase{"ShrinkByLessThanTheBox", {{6285, 5800}}, 6285, {0, 315, 6285, 5485},
                   {0, 315, 1571.25, 5485}, false},
        LayoutCase{"ShrinkByExactlyTheBox", {{6285, 5685}}, 6285, {0, 315, 6285, 5685},
                   {0, 315, 1571.25, 5685}, false},
        LayoutCase{"ShrinkByMoreKeepsHeights", {{4000, 4000}}, 4000, {0, 315, 4000, 5685},
                   {0, 315, 1000, 5685}, false},
        LayoutCase{"LaterSizePassingTheTestRefits", {{6285, 4000}, {6285, 5600}, {6285, 5700}},
                   6285, {0, 315, 6285, 5385}, {0, 315, 1571.25, 5385}, false},
        LayoutCase{"ZeroTreeHidden", {{0, 0}}, 0, {0, 315, 0, 5685}, {0, 315, 0, 5685}, false},
        LayoutCase{"ZeroTreeShown", {explorer, {0, 0}}, 0, {0, 315, 4713.75, 5685},
                   {0, 315, 0, 5685}, true},
        LayoutCase{"ZeroAndBack", {explorer, {0, 0}, {6285, 6000}}, 6285,
                   {1571.25, 315, 4713.75, 5685}, {0, 315, 1571.25, 5685}, true}),
    [](const auto& info) { return std::string(info.param.name); });

class LayoutFailure : public FormTest {
protected:
    void SetUp() override { start(); }
};

TEST_F(LayoutFailure, NegativePaneHeightIsRefusedAndEndsTheLayout) {
    // Shrinking by less than the box's height each time brings the panes down with the
    // window until the next height would be negative.
    for (platform::Units height = 5800; height >= 400; height -= 200) resize(6285, height);
    // The last pass had height 400 against a pane of 600 - 315 = 285, so it was refitted to 400 -
    // 315 = 85.
    ASSERT_EQ(toolkit.WebBrowser1().height(), 85);

    // 300 is more than 85, so a refit is tried and asks for 300 - 315 = -15, which the control
    // refuses.
    toolkit.window().width = 4000;
    toolkit.window().height = 300;
    EXPECT_THROW(events().Form_Resize(), platform::Error);
    EXPECT_EQ(toolkit.cboAddress().rect.width, 4000) << "the box was fitted before";
    EXPECT_EQ(toolkit.WebBrowser1().rect, (Rect{0, 315, 6285, 85}));
    EXPECT_EQ(toolkit.TreeView1().rect, (Rect{0, 315, 1571.25, 85})) << "not reached";

    // The failed sizing leaves the form usable: 500 is more than 85, so both panes get 500 - 315 =
    // 185 and the new widths.
    resize(4000, 500);
    EXPECT_EQ(toolkit.WebBrowser1().rect, (Rect{0, 315, 4000, 185}));
    EXPECT_EQ(toolkit.TreeView1().rect, (Rect{0, 315, 1000, 185}));
}

}  // namespace
