// The folder tree and its pictures in a real window, clicked and typed at for real.
#include "platform/error.h"
#include "platform/gtk/control_area.h"
#include "platform/gtk/image_list.h"
#include "platform/gtk/tree_view.h"
#include "tests/gui/main_loop.h"
#include "tests/gui/real_input.h"

#include <gtest/gtest.h>
#include <gtkmm/cellrendererpixbuf.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <gtkmm/window.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Last: the X headers define names such as None.
#include <gdk/gdkx.h>

// The program's resource bundle, compiled into the GTK library.
extern "C" GResource* b_get_resource(void);

namespace {

using gui_test::runUntil;
using gui_test::xdotool;
using platform::Node;
using platform::Relationship;

// These numbers are positions in the list from pictureResources(), counted from one: 1 is
// drive.xpm, 2 folder-closed.xpm, 3 folder-open.xpm. Reordering that list means changing them too.
constexpr platform::Picture drive = 1, closedFolder = 2, openFolder = 3;

// Records the tree's events and what was selected when each arrived.
class RecordingEvents final : public platform::Events {
public:
    void Form_Load() override {}
    void Form_Resize() override {}
    void mnuTree_Click() override {}
    void cboAddress_KeyPress(int&) override {}
    void WebBrowser1_NavigateComplete2(platform::Browser&, const std::string&) override {}
    void WebBrowser1_StatusTextChange(const std::string&) override {}
    void TreeView1_NodeClick(const Node& node) override {
        log.push_back("NodeClick " + node.Key());
        clicked.push_back(node);
        // Read while the event is being delivered. A look at the tree afterwards could not tell
        // whether the selection was already in place when the handler ran.
        selectedAtClick.push_back(tree->SelectedItem());
        // Comes last, so the click is fully recorded before the handler changes the tree or
        // throws.
        if (onNodeClick) onNodeClick(node);
    }
    void TreeView1_DblClick() override {
        log.push_back("DblClick");
        selectedAtDblClick.push_back(tree->SelectedItem());
    }

    // The event procedures read the selection through this pointer, so SetUp sets it before the
    // window is shown.
    platform::Tree* tree = nullptr;
    std::vector<std::string> log;
    std::vector<Node> clicked;
    std::vector<std::optional<Node>> selectedAtClick;
    std::vector<std::optional<Node>> selectedAtDblClick;
    std::function<void(const Node&)> onNodeClick;
};

// Without the application object, the tests bring the program's pictures in themselves.
std::vector<std::string> pictureResources() {
    GResource* bundle = b_get_resource();
    // Runs for each fixture, but the registration lasts for the whole process. Finding one picture
    // of the bundle shows that it is already registered, and then it is not registered again.
    if (!g_resources_get_info("/b/drive.xpm", G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr))
        g_resources_register(bundle);
    return {"/b/drive.xpm", "/b/folder-closed.xpm", "/b/folder-open.xpm"};
}

// Real input through XTEST, as a user would give it.
// What one row shows: its text and its picture, as the tree's cells render them.
struct Shown {
    std::string text;
    Glib::RefPtr<Gdk::Pixbuf> picture;
};

// Puts one tree into a bare window of its own, without the program's window around it. Tests add
// nodes through the platform interface, act through the X server, and then compare the recorded
// events with what GTK's own model and cells hold.
class TreeTest : public testing::Test {
protected:
    void SetUp() override {
        events.tree = &tree;
        window.add(area);
        window.set_default_size(400, 400);
        window.move(0, 0);
        tree.setLeft(0);
        tree.setTop(0);
        // At 96 dots per inch a pixel is 15 units, so 6000 units are 400 pixels and the tree fills
        // the window.
        tree.setWidth(6000);
        tree.setHeight(6000);
        // The final false connects this ahead of the tree's own draw handler, and returning false
        // lets the tree go on to paint itself. The flag is how the waits learn that a frame has
        // been drawn.
        view().signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>&) {
            drawn = true;
            return false;
        }, false);
        window.show_all();
        ASSERT_TRUE(runUntil([&] { return view().get_mapped() && drawn; }));
    }

    // The platform tree's widget is a scrolled window with the GTK tree inside. The helpers below
    // reach through it to rows, cells and coordinates that the platform interface does not offer.
    Gtk::TreeView& view() {
        return *dynamic_cast<Gtk::TreeView*>(
            dynamic_cast<Gtk::ScrolledWindow&>(tree.widget()).get_child());
    }
    Glib::RefPtr<Gtk::TreeModel> model() { return view().get_model(); }

    // The row that shows `text`.
    Gtk::TreeModel::Path pathOf(const std::string& text) {
        std::optional<Gtk::TreeModel::Path> found;
        // Walks the model and not the view, so rows under a collapsed parent are found too.
        // Returning true ends the walk at the first match, so a test that looks up a row needs its
        // text to be unique. With no match the expectation fails and the path returned is empty.
        model()->foreach_path([&](const Gtk::TreeModel::Path& path) {
            if (shown(path).text == text) found = path;
            return found.has_value();
        });
        EXPECT_TRUE(found) << text;
        return found.value_or(Gtk::TreeModel::Path());
    }

    Shown shown(const Gtk::TreeModel::Path& path) {
        Gtk::TreeViewColumn& column = *view().get_column(0);
        // One set of renderers serves every row, so this loads the row's values into them first,
        // as GTK does before painting. The values are copied out at once because the next call
        // overwrites them. The two flags load the row as one without children and not expanded.
        column.cell_set_cell_data(model(), model()->get_iter(path), false, false);
        Shown result;
        for (Gtk::CellRenderer* cell : column.get_cells()) {
            if (auto* text = dynamic_cast<Gtk::CellRendererText*>(cell))
                result.text = text->property_text().get_value();
            if (auto* picture = dynamic_cast<Gtk::CellRendererPixbuf*>(cell))
                result.picture = picture->property_pixbuf().get_value();
        }
        return result;
    }

    // The texts of the children of `parent` (the top level for an empty path), in order.
    std::vector<std::string> texts(const Gtk::TreeModel::Path& parent = {}) {
        const auto children =
            parent.empty() ? model()->children() : model()->get_iter(parent)->children();
        std::vector<std::string> result;
        for (const auto& row : children) result.push_back(shown(model()->get_path(row)).text);
        return result;
    }

    int rowCount() {
        int count = 0;
        // The comma expression counts and then yields false, which keeps the walk going through
        // all levels, collapsed ones included.
        model()->foreach_path([&](const Gtk::TreeModel::Path&) { return ++count, false; });
        return count;
    }

    void focusTree() {
        // The order matters: GTK reports has_focus() only when the widget is the window's focus
        // widget and the window itself has the keyboard focus.
        gui_test::focusWindow(window);
        view().grab_focus();
        ASSERT_TRUE(runUntil([&] { return view().has_focus(); }));
    }

    Gdk::Rectangle cellArea(const Gtk::TreeModel::Path& path) {
        Gdk::Rectangle cell;
        // The area is relative to the tree's bin window and begins after the space for the arrow.
        // A row that is not displayed, for example under a collapsed parent, has height 0.
        view().get_cell_area(path, *view().get_column(0), cell);
        return cell;
    }

    // The on-screen point `dx` pixels into the cell of the row (before it: the arrow).
    std::string screenPoint(const Gtk::TreeModel::Path& path, int dx = 24) {
        const Gdk::Rectangle cell = cellArea(path);
        int x = 0, y = 0;
        // Cell areas count from the bin window, so its origin on the screen is what has to be
        // added. With the origin at 0,0 and a cell at x 20, y 24 and 24 high, the default dx gives
        // "44 36": 20 + 24 across, and 24 + 12 down to the middle of the row.
        view().get_bin_window()->get_origin(x, y);
        return std::to_string(x + cell.get_x() + dx) + " " +
               std::to_string(y + cell.get_y() + cell.get_height() / 2);
    }

    // Waits until the tree has laid the row out where a pointer would find it.
    void waitForLayout(const Gtk::TreeModel::Path& path) {
        // Cleared before the redraw is queued, so that a frame drawn earlier does not end the
        // wait.
        drawn = false;
        view().queue_draw();
        ASSERT_TRUE(runUntil([&] {
            const Gdk::Rectangle cell = cellArea(path);
            Gtk::TreeModel::Path found;
            Gtk::TreeViewColumn* column = nullptr;
            int x = 0, y = 0;
            // A height alone is not enough, as rows above may still be laid out and push this one
            // down. The lookup at the cell's middle must therefore lead back to the same row. A
            // row under a collapsed parent never passes, so a test has to expand the parent first.
            return drawn && cell.get_height() > 0 &&
                   view().get_path_at_pos(cell.get_x() + 1, cell.get_y() + cell.get_height() / 2,
                                          found, column, x, y) &&
                   found == path;
        }));
    }

    // `clicks` is the rest of the xdotool command line, so the move and the clicks happen in a
    // single run of the tool. A double-click is passed as "click --repeat 2 --delay 80 1".
    void click(const std::string& text, const std::string& clicks = "click 1") {
        const auto path = pathOf(text);
        waitForLayout(path);
        xdotool("mousemove " + screenPoint(path) + " " + clicks);
    }

    // The clicks seen so far, as keys.
    std::vector<std::string> clickedKeys() {
        std::vector<std::string> keys;
        for (const Node& node : events.clicked) keys.push_back(node.Key());
        return keys;
    }

    // The order of these members matters: the tree's constructor takes the area, the images and
    // the events, so they are declared before it. Destruction runs backwards, so the tree goes
    // first.
    RecordingEvents events;
    bool drawn = false;
    Gtk::Window window;
    platform::gtk::ControlArea area;
    platform::gtk::ImageList images{pictureResources()};
    platform::gtk::TreeView tree{area, images, events};
};

// --- the image list ---

TEST(ImageListTest, NumbersThePicturesFromOne) {
    const platform::gtk::ImageList images(pictureResources());
    ASSERT_EQ(images.count(), 3);
    for (int number = 1; number <= 3; ++number) {
        ASSERT_TRUE(images.picture(number)) << number;
        EXPECT_GT(images.picture(number)->get_width(), 0);
    }
    // This compares the pixbuf pointers: two numbers must not lead to the same picture.
    EXPECT_NE(images.picture(1), images.picture(2));
    // With three pictures, 0 and -1 lie below the range and 4 is the first number past it.
    for (int number : {0, -1, 4}) EXPECT_THROW(images.picture(number), platform::Error) << number;
}

TEST(ImageListTest, AMissingResourceFails) {
    // One name in the list belongs to the bundle and one does not: a single missing picture fails
    // the whole list, instead of leaving a gap in the numbering.
    EXPECT_THROW(platform::gtk::ImageList({"/b/drive.xpm", "/b/no-such.xpm"}), platform::Error);
}

// --- adding nodes ---

TEST_F(TreeTest, AddsTopLevelAndChildNodesAtTheEndOfTheirLevel) {
    const Node c = tree.addNode("c:", "c: [/]", drive);
    const Node d = tree.addNode("d:", "d: [/home]", drive);
    // Adding now jumps between the levels, which tells a numbering across the tree from one per
    // parent: "/bin" is the second child of "c:" but the fifth node, so its index is 5. The drive
    // added last likewise lands at the end of the top level, after the folders took numbers 3 to
    // 6.
    const Node usr = tree.addNode(c.Index(), Relationship::Child, "/usr", "/usr", closedFolder, openFolder);
    const Node home = tree.addNode(d.Index(), Relationship::Child, "/home/a", "/home/a", closedFolder, openFolder);
    const Node bin = tree.addNode(c.Index(), Relationship::Child, "/bin", "/bin", closedFolder, openFolder);
    const Node lib = tree.addNode(usr.Index(), Relationship::Child, "/usr/lib", "/usr/lib", closedFolder, openFolder);
    const Node e = tree.addNode("e:", "e: [/mnt]", drive);

    EXPECT_EQ(texts(), (std::vector<std::string>{"c: [/]", "d: [/home]", "e: [/mnt]"}));
    EXPECT_EQ(texts(pathOf("c: [/]")), (std::vector<std::string>{"/usr", "/bin"}));
    EXPECT_EQ(texts(pathOf("d: [/home]")), (std::vector<std::string>{"/home/a"}));
    EXPECT_EQ(texts(pathOf("/usr")), (std::vector<std::string>{"/usr/lib"}));

    // The tree's own numbering: in the order of adding, across levels.
    const std::vector<Node> added = {c, d, usr, home, bin, lib, e};
    for (size_t i = 0; i < added.size(); ++i) EXPECT_EQ(added[i].Index(), int(i) + 1) << added[i].Key();
    EXPECT_EQ(c.Key(), "c:");
    EXPECT_EQ(c.Text(), "c: [/]");
    EXPECT_EQ(lib.Key(), "/usr/lib");
}

TEST_F(TreeTest, RefusesABadNodeAndAddsNothing) {
    const Node c = tree.addNode("c:", "c: [/]", drive);
    const Node usr = tree.addNode(c.Index(), Relationship::Child, "/usr", "/usr", closedFolder, openFolder);
    struct Case {
        const char* what;
        std::function<void()> add;
    };
    // The two nodes above have the numbers 1 and 2, so relative 3 is the first one past the end,
    // as picture 4 is for three pictures. Keys count once for the whole tree: a folder cannot
    // reuse a drive's key, nor a drive a folder's.
    const Case cases[] = {
        {"top-level key again", [&] { tree.addNode("c:", "other", drive); }},
        {"child key of a drive", [&] { tree.addNode(usr.Index(), Relationship::Child, "c:", "x", closedFolder, openFolder); }},
        {"child key again under another parent", [&] { tree.addNode(c.Index(), Relationship::Child, "/usr", "/usr", closedFolder, openFolder); }},
        {"folder key as a top-level node", [&] { tree.addNode("/usr", "/usr", drive); }},
        {"relative 0", [&] { tree.addNode(0, Relationship::Child, "/a", "/a", closedFolder, openFolder); }},
        {"relative past the last node", [&] { tree.addNode(3, Relationship::Child, "/a", "/a", closedFolder, openFolder); }},
        {"negative relative", [&] { tree.addNode(-1, Relationship::Child, "/a", "/a", closedFolder, openFolder); }},
        {"picture 0", [&] { tree.addNode("f:", "f:", 0); }},
        {"picture past the list", [&] { tree.addNode(c.Index(), Relationship::Child, "/a", "/a", 4, openFolder); }},
        {"selected picture past the list", [&] { tree.addNode(c.Index(), Relationship::Child, "/a", "/a", closedFolder, 4); }},
    };
    for (const Case& bad : cases) {
        EXPECT_THROW(bad.add(), platform::Error) << bad.what;
        // Counted after each case, so a node that was inserted before its check failed would show
        // up as a third row.
        EXPECT_EQ(rowCount(), 2) << bad.what;
    }
    // A refused node uses up no number, and the keys it tried stay free.
    const Node a = tree.addNode(usr.Index(), Relationship::Child, "/a", "/a", closedFolder, openFolder);
    EXPECT_EQ(a.Index(), 3);
    EXPECT_EQ(tree.addNode("f:", "f:", drive).Index(), 4);
}

TEST_F(TreeTest, ShowsTextAsItIsAndKeepsBytesThatAreNoUtf8) {
    // The text holds markup characters that the row must show literally; a cell that read it as
    // markup would show it without the tags.
    const Node c = tree.addNode("c:", "<b>x</b> & <i>", drive);
    // The byte 0xe9 opens a sequence of three bytes in UTF-8 and nothing follows it here, so the
    // string is not valid UTF-8.
    const std::string latin1 = "/data/caf\xe9";  // a file name written in Latin-1
    const Node folder = tree.addNode(c.Index(), Relationship::Child, latin1, latin1, closedFolder, openFolder);
    // Another name that differs from it only in the byte that is no UTF-8.
    const std::string other = "/data/caf\xe8";
    const Node sibling = tree.addNode(c.Index(), Relationship::Child, other, other, closedFolder, openFolder);

    EXPECT_EQ(texts(), (std::vector<std::string>{"<b>x</b> & <i>"}));
    EXPECT_EQ(folder.Key(), latin1);
    EXPECT_EQ(folder.Text(), latin1);
    EXPECT_EQ(sibling.Key(), other);
    // Keys are compared by their bytes: the sibling ending in 0xe8 was accepted, while the same
    // 0xe9 key is refused even with another text.
    EXPECT_THROW(tree.addNode(c.Index(), Relationship::Child, latin1, "again", closedFolder, openFolder),
                 platform::Error);

    const std::vector<std::string> children = texts(pathOf("<b>x</b> & <i>"));
    ASSERT_EQ(children.size(), 2u);
    for (const std::string& text : children) {
        // GTK can only show valid UTF-8, so the cell's text differs from the node's. The bad byte
        // may be replaced there, but the readable part in front of it must stay, while Key() and
        // Text() keep the original bytes.
        EXPECT_TRUE(g_utf8_validate(text.data(), text.size(), nullptr)) << text;
        EXPECT_EQ(text.rfind("/data/caf", 0), 0u) << text;
    }
    // The node still opens by its own bytes.
    const Node child = tree.addNode(folder.Index(), Relationship::Child, latin1 + "/x", latin1 + "/x",
                                    closedFolder, openFolder);
    EXPECT_EQ(child.Key(), latin1 + "/x");
}

TEST_F(TreeTest, HoldsAHundredThousandNodes) {
    // A hundred drives with a thousand folders each, the last folder with many more.
    int last = 0;
    for (int d = 0; d < 100; ++d) {
        // Each drive takes one number and its 999 folders the next ones, so drive d has index d *
        // 1000 + 1. The last folder of drive 99 gets 99001 + 999 = 100000.
        const int parent = tree.addNode("k" + std::to_string(d), "drive " + std::to_string(d), drive).Index();
        for (int f = 0; f < 999; ++f) {
            const std::string key = "/d" + std::to_string(d) + "/f" + std::to_string(f);
            last = tree.addNode(parent, Relationship::Child, key, key, closedFolder, openFolder).Index();
        }
    }
    ASSERT_EQ(last, 100000);
    EXPECT_EQ(rowCount(), 100000);
    EXPECT_EQ(model()->children().size(), 100u);
    // The first and the last folder key of the full tree are tried again. Both refusals use up no
    // number, so the next good node is 100001.
    EXPECT_THROW(tree.addNode("/d0/f0", "x", drive), platform::Error);
    EXPECT_THROW(tree.addNode(last, Relationship::Child, "/d99/f998", "x", closedFolder, openFolder),
                 platform::Error);
    EXPECT_EQ(tree.addNode(last, Relationship::Child, "/d99/f998/x", "x", closedFolder, openFolder).Index(),
              100001);
    EXPECT_EQ(texts(pathOf("/d99/f998")), (std::vector<std::string>{"x"}));
}

// --- geometry and visibility ---

TEST_F(TreeTest, KeepsItsRectangleAndRefusesNegativeSizes) {
    tree.setTop(300);
    EXPECT_EQ(tree.top(), 300);
    EXPECT_EQ(tree.width(), 6000);
    EXPECT_THROW(tree.setHeight(-1), platform::Error);
    EXPECT_THROW(tree.setWidth(-15), platform::Error);
    // A refused size leaves the earlier value in place; 6000 comes from SetUp.
    EXPECT_EQ(tree.height(), 6000);
    EXPECT_EQ(tree.width(), 6000);

    EXPECT_TRUE(tree.visible());
    tree.setVisible(false);
    EXPECT_FALSE(tree.visible());
    EXPECT_FALSE(tree.widget().get_visible());
    tree.setVisible(true);
    // visible() is the wish, mapped is the result on the screen, so the latter is waited for.
    EXPECT_TRUE(runUntil([&] { return tree.widget().get_mapped(); }));
}

// --- the user's clicks and keys ---

TEST_F(TreeTest, AClickOnARowRaisesNodeClickWithThatNodeSelected) {
    tree.addNode("c:", "c: [/]", drive);
    const Node d = tree.addNode("d:", "d: [/home]", drive);
    EXPECT_FALSE(tree.SelectedItem());

    click("d: [/home]");
    ASSERT_TRUE(runUntil([&] { return !events.clicked.empty(); }));
    // The loop runs on after the first event, so that an unwanted second one would still reach the
    // log before it is compared.
    gui_test::runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(events.log, (std::vector<std::string>{"NodeClick d:"}));
    EXPECT_EQ(events.clicked[0].Index(), d.Index());
    EXPECT_EQ(events.clicked[0].Text(), "d: [/home]");
    ASSERT_TRUE(events.selectedAtClick[0]);
    EXPECT_EQ(events.selectedAtClick[0]->Key(), "d:");
    ASSERT_TRUE(tree.SelectedItem());
    EXPECT_EQ(tree.SelectedItem()->Index(), d.Index());
}

TEST_F(TreeTest, AClickOnTheSelectedRowRaisesNodeClickAgain) {
    tree.addNode("c:", "c: [/]", drive);
    click("c: [/]");
    ASSERT_TRUE(runUntil([&] { return events.clicked.size() == 1; }));
    // GTK joins presses in the same place into a double-click when they come within its
    // double-click time, 400 ms by default. Waiting 600 ms keeps the two clicks apart.
    gui_test::runFor(std::chrono::milliseconds(600));  // not a double-click
    // The row is selected already, so this click changes no selection. An event raised only on a
    // selection change would not come a second time.
    click("c: [/]");
    ASSERT_TRUE(runUntil([&] { return events.clicked.size() == 2; }));
    EXPECT_EQ(clickedKeys(), (std::vector<std::string>{"c:", "c:"}));
}

TEST_F(TreeTest, AClickOnTheExpanderOpensTheNodeWithoutNodeClick) {
    const Node c = tree.addNode("c:", "c: [/]", drive);
    tree.addNode(c.Index(), Relationship::Child, "/usr", "/usr", closedFolder, openFolder);
    const auto path = pathOf("c: [/]");
    ASSERT_FALSE(view().row_expanded(path));
    waitForLayout(path);
    ASSERT_GT(cellArea(path).get_x(), 0) << "the arrow lies before the cell";
    // The arrow lies left of the cell, so a negative offset reaches it: with the cell at x 20, dx
    // is -10 and the pointer lands halfway between the tree's edge and the cell.
    xdotool("mousemove " + screenPoint(path, -cellArea(path).get_x() / 2) + " click 1");
    ASSERT_TRUE(runUntil([&] { return view().row_expanded(path); }));
    gui_test::runFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(events.clicked.empty());
}

TEST_F(TreeTest, ADoubleClickRaisesNodeClickThenDblClickOnTheSelectedRow) {
    tree.addNode("c:", "c: [/]", drive);
    tree.addNode("d:", "d: [/home]", drive);
    // 80 ms is well within the double-click time. The second press must bring DblClick and not
    // another NodeClick, which is why the whole log is compared below.
    click("d: [/home]", "click --repeat 2 --delay 80 1");
    ASSERT_TRUE(runUntil([&] { return !events.selectedAtDblClick.empty(); }));
    gui_test::runFor(std::chrono::milliseconds(200));
    EXPECT_EQ(events.log, (std::vector<std::string>{"NodeClick d:", "DblClick"}));
    ASSERT_TRUE(events.selectedAtDblClick[0]);
    EXPECT_EQ(events.selectedAtDblClick[0]->Key(), "d:");
}

TEST_F(TreeTest, TheKeyboardRaisesNodeClickAndEnterDblClick) {
    tree.addNode("c:", "c: [/]", drive);
    tree.addNode("d:", "d: [/home]", drive);
    tree.addNode("e:", "e: [/mnt]", drive);
    click("c: [/]");
    ASSERT_TRUE(runUntil([&] { return events.clicked.size() == 1; }));
    // With no window manager the mouse click does not give the window the keyboard focus, and the
    // keys below would go elsewhere.
    focusTree();

    xdotool("key Down");
    ASSERT_TRUE(runUntil([&] { return events.clicked.size() == 2; }));
    EXPECT_EQ(events.clicked[1].Key(), "d:");
    EXPECT_EQ(tree.SelectedItem()->Key(), "d:");

    // Enter acts on the row the cursor is on and must raise DblClick for it, here "d:" after one
    // step down.
    xdotool("key Return");
    ASSERT_TRUE(runUntil([&] { return !events.selectedAtDblClick.empty(); }));
    EXPECT_EQ(events.selectedAtDblClick[0]->Key(), "d:");

    xdotool("key Down");
    ASSERT_TRUE(runUntil([&] { return events.clicked.size() == 3; }));
    xdotool("key Down");  // already on the last row: the selection stays
    gui_test::runFor(std::chrono::milliseconds(200));
    EXPECT_EQ(clickedKeys(), (std::vector<std::string>{"c:", "d:", "e:"}));
    EXPECT_EQ(events.log.back(), "NodeClick e:");
}

TEST_F(TreeTest, ShowsTheSelectedPictureWhileAFolderIsSelected) {
    const Node c = tree.addNode("c:", "c: [/]", drive);
    tree.addNode(c.Index(), Relationship::Child, "/usr", "/usr", closedFolder, openFolder);
    // Under a collapsed parent "/usr" would have no area on the screen and click() could not reach
    // it.
    view().expand_all();  // as the user would, with the arrow
    EXPECT_EQ(shown(pathOf("/usr")).picture, images.picture(closedFolder));

    click("/usr");
    ASSERT_TRUE(runUntil([&] { return events.clicked.size() == 1; }));
    EXPECT_EQ(shown(pathOf("/usr")).picture, images.picture(openFolder));

    gui_test::runFor(std::chrono::milliseconds(600));
    click("c: [/]");
    ASSERT_TRUE(runUntil([&] { return events.clicked.size() == 2; }));
    // A drive is added with one picture only, so selecting it changes nothing, while "/usr" goes
    // back to its closed picture once the selection leaves it.
    EXPECT_EQ(shown(pathOf("c: [/]")).picture, images.picture(drive)) << "a drive keeps its picture";
    EXPECT_EQ(shown(pathOf("/usr")).picture, images.picture(closedFolder));
}

// A NodeClick handler that adds children to the clicked node, as the window's does.
TEST_F(TreeTest, ANodeClickHandlerMayAddChildrenToTheClickedNode) {
    const Node c = tree.addNode("c:", "c: [/]", drive);
    tree.addNode("d:", "d: [/home]", drive);
    tree.addNode(c.Index(), Relationship::Child, "/old", "/old", closedFolder, openFolder);
    view().expand_all();
    int added = 0;
    // Runs while the tree is still delivering the click, so rows are inserted under the very node
    // that the event is about.
    events.onNodeClick = [&](const Node& node) {
        // Many children at once, and again on a later click: the repeats are refused.
        for (int i = 0; i < 20000; ++i) {
            // The key is built from the clicked node's key, "c:/0" to "c:/19999" for the drive. A
            // second click on the same node makes the same keys and adds nothing.
            const std::string key = node.Key() + "/" + std::to_string(i);
            try {
                tree.addNode(node.Index(), Relationship::Child, key, key, closedFolder, openFolder);
                ++added;
            } catch (const platform::Error&) {
            }
        }
    };
    click("c: [/]");
    // The click is recorded before the handler runs, but the condition is looked at only between
    // rounds of the loop, so by then all the children are in.
    ASSERT_TRUE(runUntil([&] { return events.clicked.size() == 1; }));
    EXPECT_EQ(added, 20000);
    std::vector<std::string> children = texts(pathOf("c: [/]"));
    ASSERT_EQ(children.size(), 20001u);
    EXPECT_EQ(children.front(), "/old");
    EXPECT_EQ(children.back(), "c:/19999");

    // The keyboard: the handler runs inside the tree's own selection change.
    focusTree();
    // "c:" is expanded, so one step down leads to its first child "/old" and not to "d:".
    xdotool("key Down");
    ASSERT_TRUE(runUntil([&] { return events.clicked.size() == 2; }));
    EXPECT_EQ(events.clicked[1].Key(), "/old");
    EXPECT_EQ(texts(pathOf("/old")).size(), 20000u);
    EXPECT_TRUE(view().row_expanded(pathOf("c: [/]")));

    gui_test::runFor(std::chrono::milliseconds(600));
    click("c: [/]");
    ASSERT_TRUE(runUntil([&] { return events.clicked.size() == 3; }));
    // 20000 came from the first click on "c:" and 20000 from "/old"; this third event found all
    // its keys taken.
    EXPECT_EQ(added, 40000);
    EXPECT_EQ(texts(pathOf("c: [/]")).size(), 20001u);
    EXPECT_EQ(tree.SelectedItem()->Key(), "c:");
}

}  // namespace
