// The window, its menu item, the address box and the control area in a real window.
#include "platform/error.h"
#include "platform/gtk/application.h"
#include "platform/gtk/control_area.h"
#include "platform/gtk/gtk_combo_box.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/tree_view.h"
#include "platform/gtk/web_browser.h"
#include "platform/gtk/units.h"
#include "tests/gui/main_loop.h"
#include "tests/gui/real_input.h"

#include <gdkmm/display.h>
#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Last: the X headers define names such as None.
#include <gdk/gdkx.h>

namespace {

using gui_test::runUntil;
using gui_test::xdotool;
using platform::Units;

// Records what the toolkit raises; a test may hang behaviour on an event.
class RecordingEvents final : public platform::Events {
public:
    void Form_Load() override {
        ++loads;
        if (onLoad) onLoad();
    }
    void Form_Resize() override {
        if (window) sizes.emplace_back(window->innerWidth(), window->innerHeight());
        if (onResize) onResize();
    }
    void mnuTree_Click() override {
        ++menuClicks;
        if (onMenu) onMenu();
    }
    void cboAddress_KeyPress(int& KeyAscii) override {
        keys.push_back(KeyAscii);
        if (onKey) onKey(KeyAscii);
    }
    void WebBrowser1_NavigateComplete2(platform::Browser&, const std::string&) override {
        ++navigations;
    }
    void WebBrowser1_StatusTextChange(const std::string&) override {}
    void TreeView1_NodeClick(const platform::Node&) override {}
    void TreeView1_DblClick() override {}

    platform::Window* window = nullptr;
    int loads = 0;
    int menuClicks = 0;
    int navigations = 0;
    std::vector<std::pair<Units, Units>> sizes;
    std::vector<int> keys;
    std::function<void()> onLoad;
    std::function<void()> onResize;
    std::function<void()> onMenu;
    std::function<void(int)> onKey;
};

platform::FormDesign design() {
    platform::FormDesign form;
    form.title = "B";
    form.innerWidth = 6285;
    form.innerHeight = 6000;
    form.iconResource = "/b/window-icon.xpm";
    form.menuCaption = "Explorer(&E)";
    form.browserHeight = 5655;
    form.treeHeight = 5655;
    form.treeVisible = false;
    form.pictureResources = {"/b/drive.xpm", "/b/folder-closed.xpm", "/b/folder-open.xpm"};
    return form;
}


class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        events.window = &window;
        window.widget().show();
        // Mapped on the X server too, so that it can take the input focus.
        ASSERT_TRUE(runUntil([&] {
            return window.widget().get_mapped() && !events.sizes.empty() &&
                   !(window.widget().get_window()->get_state() & Gdk::WINDOW_STATE_WITHDRAWN);
        }));
    }

    Gtk::Window& top() { return window.widget(); }
    platform::gtk::ControlArea& area() { return window.area(); }
    int menuHeight() { return area().get_allocation().get_y(); }

    void focusWindow() { gui_test::focusWindow(top()); }

    // Resizes the window so that its inner area is `width` x `height` pixels.
    void resizeInner(int width, int height) {
        top().resize(width, height + menuHeight());
        ASSERT_TRUE(runUntil([&] {
            return area().get_allocated_width() == width && area().get_allocated_height() == height;
        })) << width << "x" << height;
    }

    RecordingEvents events;
    platform::gtk::Window window{design(), events};
};

double dpi() { return platform::gtk::screenDotsPerInch(); }

TEST_F(WindowTest, FirstInnerSizeIsTheDesignedOne) {
    ASSERT_EQ(dpi(), 96.0);
    ASSERT_FALSE(events.sizes.empty());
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
        placement.setWidth(window.innerWidth() / 2);
        placement.setHeight(window.innerHeight() - 300);
    };
    resizeInner(500, 420);
    ASSERT_TRUE(runUntil([&] { return pane.get_allocated_width() == 250; }));
    EXPECT_EQ(pane.get_allocated_height(), 400);
    const auto raised = events.sizes.size();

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
    const Units refused[] = {-1, -0.5f, -6000, std::nanf("")};
    for (Units value : refused) {
        try {
            placement.setHeight(value);
            ADD_FAILURE() << "height " << value << " was taken";
        } catch (const platform::Error& failure) {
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
    pane.show();
    EXPECT_TRUE(runUntil([&] { return pane.get_allocation() == Gdk::Rectangle(0, 10, 100, 100); }));
    EXPECT_TRUE(pane.get_mapped());
}

// The colour of one pixel of the window as the screen shows it.
guint32 pixelAt(Gtk::Window& top, int x, int y) {
    const auto pixbuf = Gdk::Pixbuf::create(top.get_window(), x, y, 1, 1);
    const guint8* p = pixbuf->get_pixels();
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
    placement.setTop(-300);
    placement.setWidth(1500);
    placement.setHeight(900);
    const int edge = menuHeight();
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
    EXPECT_LE(minimum, 1);
    area().get_preferred_height(minimum, natural);
    EXPECT_LE(minimum, 1);

    // Narrower than the address box's own minimum: it keeps that and is cut off.
    resizeInner(100, 20);
    EXPECT_EQ(top().get_allocated_height(), 20 + menuHeight());
    EXPECT_EQ(pane.get_allocated_width(), 800);
    EXPECT_GE(address.widget().get_allocated_width(), 100);
}

TEST_F(WindowTest, ShowsTheTitleAndTheMenuCaption) {
    EXPECT_EQ(top().get_title(), "B");
    EXPECT_EQ(platform::gtk::MenuItem("Explorer(&E)").caption(), "Explorer(&E)");
    auto* label = dynamic_cast<Gtk::Label*>(window.menuItem().get_child());
    ASSERT_NE(label, nullptr);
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
    xdotool("mousemove " + std::to_string(x + item.get_x() + item.get_width() / 2) + " " +
            std::to_string(y + item.get_y() + item.get_height() / 2) + " click 1");
    ASSERT_TRUE(runUntil([&] { return events.menuClicks == 1; }));

    xdotool("mousemove " + std::to_string(x + 200) + " " + std::to_string(y + 200));
    xdotool("key alt+e");
    ASSERT_TRUE(runUntil([&] { return events.menuClicks == 2; }));
    gui_test::runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(events.menuClicks, 2);
}

TEST_F(WindowTest, FailureOfAnEventProcedureIsReportedAndTheWindowGoesOn) {
    events.onMenu = [] { throw platform::Error("Path not found: /x"); };
    testing::internal::CaptureStderr();
    window.menuItem().activate();
    window.menuItem().activate();
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "B: mnuTree_Click: Path not found: /x\n"
                       "B: mnuTree_Click: Path not found: /x\n");
    EXPECT_EQ(events.menuClicks, 2);

    events.onMenu = nullptr;
    resizeInner(500, 300);
    EXPECT_TRUE(runUntil([&] { return events.sizes.back().first == 7500; }));
}

class AddressBoxTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        address.setLeft(0);
        address.setTop(0);
        address.setWidth(6285);
    }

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
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "B: cboAddress_KeyPress: broken\n");
    EXPECT_EQ(address.text(), "abc");
    events.onKey = nullptr;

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
    xdotool("key Left Delete Home shift+End F2 z");
    ASSERT_TRUE(runUntil([&] { return events.keys.size() > before; }));
    EXPECT_EQ(events.keys.size(), before + 1);
    EXPECT_EQ(events.keys.back(), 'z');
}

TEST_F(AddressBoxTest, ListKeepsEntriesInAddedOrder) {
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
        EXPECT_TRUE(g_utf8_validate(shown.data(), shown.size(), nullptr));
    }
    // Entries keep their bytes too, and choosing one puts those into the text.
    address.addItem("/tmp/\xff");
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
    EXPECT_TRUE(runUntil([&] {
        return address.widget().get_allocated_height() == natural &&
               address.widget().get_allocated_width() == 419;
    }));
    EXPECT_EQ(address.left(), 0);
}

// The whole toolkit: run() raises Load, shows the window and returns when it is closed.
class ApplicationTest : public testing::Test {
protected:
    void SetUp() override { events.window = controls.window.get(); }

    // Runs `body` once the window is up, then closes the window.
    int runWith(const std::function<void()>& body) {
        Glib::signal_idle().connect_once([&] {
            EXPECT_TRUE(runUntil([&] { return top().get_mapped() && !events.sizes.empty(); }));
            body();
            top().close();
        });
        return application.run();
    }

    Gtk::Window& top() { return dynamic_cast<platform::gtk::Window&>(*controls.window).widget(); }

    int argc = 0;
    char** argv = nullptr;
    platform::gtk::Application application{argc, argv};
    RecordingEvents events;
    platform::Controls controls = application.createControls(design(), events);
};

TEST_F(ApplicationTest, RunLoadsThenShowsTheWindowUntilItIsClosed) {
    bool shownAtLoad = true;
    events.onLoad = [&] { shownAtLoad = top().get_visible(); };
    auto& address = dynamic_cast<platform::gtk::ComboBox&>(*controls.cboAddress);
    auto& tree = dynamic_cast<platform::gtk::TreeView&>(*controls.TreeView1);
    auto& browser = dynamic_cast<platform::gtk::WebBrowser&>(*controls.WebBrowser1);

    const int status = runWith([&] {
        EXPECT_EQ(events.loads, 1);
        EXPECT_FALSE(shownAtLoad);
        EXPECT_EQ(events.sizes.front(), std::make_pair(Units(6285), Units(6000)));
        EXPECT_EQ(top().get_title(), "B");
        EXPECT_TRUE(top().get_icon());
        EXPECT_EQ(controls.mnuTree->caption(), "Explorer(&E)");
        EXPECT_EQ(top().get_focus(), address.widget().get_entry());
        EXPECT_FALSE(tree.widget().get_mapped()) << "the tree starts hidden";
        EXPECT_TRUE(browser.widget().get_mapped());
        EXPECT_EQ(controls.WebBrowser1->height(), 5655);
        EXPECT_EQ(controls.TreeView1->height(), 5655);
        EXPECT_EQ(controls.ImageList1->count(), 3);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(events.loads, 1);
    EXPECT_FALSE(top().get_visible());
}

TEST_F(ApplicationTest, TabGoesFromTheAddressBoxToTheBrowserToTheTree) {
    auto& address = dynamic_cast<platform::gtk::ComboBox&>(*controls.cboAddress);
    auto& browser = dynamic_cast<platform::gtk::WebBrowser&>(*controls.WebBrowser1);
    auto& tree = dynamic_cast<platform::gtk::TreeView&>(*controls.TreeView1);
    // Laid out the other way round on screen, so that only the tab order can explain it.
    controls.TreeView1->setVisible(true);
    controls.TreeView1->setWidth(3000);
    controls.WebBrowser1->setLeft(3000);
    controls.WebBrowser1->setWidth(3000);
    controls.WebBrowser1->setTop(2000);
    controls.WebBrowser1->setHeight(2000);
    controls.TreeView1->setTop(1000);
    controls.TreeView1->setHeight(1000);
    auto holds = [&](Gtk::Widget& widget) {
        Gtk::Widget* focus = top().get_focus();
        return focus && (focus == &widget || focus->is_ancestor(widget));
    };
    // Tab leaves the page only through the engine, which needs a page for that.
    controls.WebBrowser1->Navigate("about:blank");
    runWith([&] {
        ASSERT_TRUE(runUntil([&] { return events.navigations > 0; }));
        EXPECT_TRUE(holds(address.widget()));
        gui_test::focusWindow(top());
        xdotool("key Tab");
        EXPECT_TRUE(runUntil([&] { return holds(browser.widget()); }));
        // The engine answers whether it keeps a Tab itself; a busy machine may make it
        // keep the first one, so a few tries are allowed, none of which may land elsewhere.
        for (int attempt = 0; attempt < 3 && !holds(tree.widget()); ++attempt) {
            xdotool("key Tab");
            runUntil([&] { return !holds(browser.widget()); }, std::chrono::seconds(5));
        }
        EXPECT_TRUE(holds(tree.widget()));
        xdotool("key shift+Tab");
        EXPECT_TRUE(runUntil([&] { return holds(browser.widget()); }));
    });
}

// The message box that is open now, if any.
Gtk::MessageDialog* openMessageBox() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* box = dynamic_cast<Gtk::MessageDialog*>(window); box && box->get_mapped())
            return box;
    return nullptr;
}

TEST_F(ApplicationTest, MessageBoxShowsThePromptAsPlainTextAndReturnsWhenClosed) {
    struct Case {
        std::string prompt, title, shownPrompt, shownTitle;
    };
    const Case cases[] = {
        {"NO MEDIA", "B", "NO MEDIA", "B"},
        {"<b>NO</b> & <i>MEDIA", "a <title>", "<b>NO</b> & <i>MEDIA", "a <title>"},
        {"/media/\xff", "\xfe", "/media/\xef\xbf\xbd", "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        bool seen = false;
        Glib::signal_idle().connect_once([&] {
            Gtk::MessageDialog* box = nullptr;
            ASSERT_TRUE(runUntil([&] { return (box = openMessageBox()) != nullptr; }));
            seen = true;
            EXPECT_EQ(box->get_title(), c.shownTitle);
            EXPECT_EQ(box->property_text().get_value(), c.shownPrompt);
            EXPECT_FALSE(box->property_use_markup().get_value());
            EXPECT_EQ(box->property_message_type().get_value(), Gtk::MESSAGE_OTHER);
            EXPECT_TRUE(box->get_modal());
            box->close();
        });
        application.messageBox(c.prompt, platform::MessageBoxButtons::OkOnly, c.title);
        EXPECT_TRUE(seen) << c.prompt;
        EXPECT_EQ(openMessageBox(), nullptr);
    }
}

TEST_F(ApplicationTest, ProgramFolderHoldsTheRunningProgram) {
    const std::filesystem::path folder = application.programFolder();
    EXPECT_TRUE(folder.is_absolute());
    const auto program = std::filesystem::read_symlink("/proc/self/exe").filename();
    EXPECT_TRUE(std::filesystem::exists(folder / program)) << folder;
}

TEST_F(ApplicationTest, FileSystemObjectAnswersForTheRootDrive) {
    auto drives = application.createFileSystemObject();
    EXPECT_TRUE(drives->GetDrive("c:")->IsReady());
    EXPECT_THROW(drives->GetDrive("no drive"), platform::Error);
    EXPECT_EQ(controls.Drive1->list(0).substr(0, 2), "c:");
}

}  // namespace
