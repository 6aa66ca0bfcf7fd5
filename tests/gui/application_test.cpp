// The whole toolkit: the window and its controls made, shown and run.
#include "platform/error.h"
#include "platform/gtk/application.h"
#include "platform/gtk/gtk_combo_box.h"
#include "platform/gtk/tree_view.h"
#include "platform/gtk/web_browser.h"
#include "platform/gtk/units.h"
#include "tests/gui/window_fixture.h"

#include <gtest/gtest.h>
#include <gtkmm/messagedialog.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using gui_test::WindowEvents;
using gui_test::runUntil;
using gui_test::xdotool;
using platform::Units;

// The whole toolkit: run() raises Load, shows the window and returns when it is closed.
class ApplicationTest : public testing::Test {
protected:
    // The events object has to exist before createControls can be called with it, so the window is
    // filled in afterwards.
    void SetUp() override { events.window = controls.window.get(); }

    // Runs `body` once the window is up, then closes the window.
    int runWith(const std::function<void()>& body) {
        // Queued before run() because run() blocks; the callback fires once the main loop turns.
        // Capturing `body` by reference is fine, as run() returns only after the callback has
        // closed the window.
        Glib::signal_idle().connect_once([&] {
            // Being mapped is not enough: the tests read the first recorded size, so one resize
            // must have arrived too.
            EXPECT_TRUE(runUntil([&] { return top().get_mapped() && !events.sizes.empty(); }));
            body();
            top().close();
        });
        return application.run();
    }

    // A cast to a reference throws std::bad_cast if the control is of another type, so a wrong
    // type never goes on as a null pointer.
    Gtk::Window& top() { return dynamic_cast<platform::gtk::Window&>(*controls.window).widget(); }

    // The order of these members matters. The application and the events must be there when
    // `controls` is initialised from them, and as members are destroyed in reverse, the controls
    // go first.
    int argc = 0;
    char** argv = nullptr;
    platform::gtk::Application application{argc, argv};
    WindowEvents events;
    platform::Controls controls = application.createControls(form1Design(), events);
};

TEST_F(ApplicationTest, RunLoadsThenShowsTheWindowUntilItIsClosed) {
    // Starts as true, so the check for false passes only if Load was raised while the window was
    // still hidden.
    bool shownAtLoad = true;
    events.onLoad = [&] { shownAtLoad = top().get_visible(); };
    auto& address = dynamic_cast<platform::gtk::ComboBox&>(*controls.cboAddress);
    auto& tree = dynamic_cast<platform::gtk::TreeView&>(*controls.TreeView1);
    auto& browser = dynamic_cast<platform::gtk::WebBrowser&>(*controls.WebBrowser1);

    const int status = runWith([&] {
        EXPECT_EQ(events.loads, 1);
        EXPECT_FALSE(shownAtLoad);
        // The first size is checked, not the last, as later resizes may follow. At the 15 units
        // per pixel of a 96 dpi screen it is 419 by 400 pixels.
        EXPECT_EQ(events.sizes.front(), std::make_pair(Units(6285), Units(6000)));
        EXPECT_EQ(top().get_title(), "B");
        EXPECT_TRUE(top().get_icon());
        EXPECT_EQ(controls.mnuTree->caption(), "Explorer(&E)");
        // The focus sits on the entry inside the combo box, not on the combo box itself.
        EXPECT_EQ(top().get_focus(), address.widget().get_entry());
        EXPECT_FALSE(tree.widget().get_mapped()) << "the tree starts hidden";
        EXPECT_TRUE(browser.widget().get_mapped());
        // 345 units less than the window's 6000, or 23 pixels at 15 units each. The tree has the
        // same height although it is hidden.
        EXPECT_EQ(controls.WebBrowser1->height(), 5655);
        EXPECT_EQ(controls.TreeView1->height(), 5655);
        EXPECT_EQ(controls.ImageList1->count(), 3);
    });
    // Closing only hides the window: `controls` still owns it, so it can be asked for its
    // visibility after run() has returned.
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
    // The tree spans 1000 to 2000 from the top and the browser 2000 to 4000, so an order taken
    // from positions would reach the tree first.
    controls.TreeView1->setTop(1000);
    controls.TreeView1->setHeight(1000);
    // A control may hand the focus to a child, as the combo box does to its entry, so a focused
    // descendant counts as well. With no focus at all the answer is false.
    auto holds = [&](Gtk::Widget& widget) {
        Gtk::Widget* focus = top().get_focus();
        return focus && (focus == &widget || focus->is_ancestor(widget));
    };
    // Tab leaves the page only through the engine, which needs a page for that.
    controls.WebBrowser1->Navigate("about:blank");
    runWith([&] {
        // A failed ASSERT returns from this lambda only, so runWith still closes the window and
        // run() can end.
        ASSERT_TRUE(runUntil([&] { return events.navigations > 0; }));
        EXPECT_TRUE(holds(address.widget()));
        // The key presses are real input and go to whichever window has the keyboard, so this one
        // must have it first.
        gui_test::focusWindow(top());
        xdotool("key Tab");
        EXPECT_TRUE(runUntil([&] { return holds(browser.widget()); }));
        // The engine answers whether it keeps a Tab itself; a busy machine may make it
        // keep the first one, so a few tries are allowed, none of which may land elsewhere.
        for (int attempt = 0; attempt < 3 && !holds(tree.widget()); ++attempt) {
            xdotool("key Tab");
            // The result is ignored on purpose: if the browser still holds the focus after five
            // seconds, the next of at most three tries follows, and the check after the loop
            // decides.
            runUntil([&] { return !holds(browser.widget()); }, std::chrono::seconds(5));
        }
        EXPECT_TRUE(holds(tree.widget()));
        xdotool("key shift+Tab");
        EXPECT_TRUE(runUntil([&] { return holds(browser.widget()); }));
    });
}

// The message box that is open now, if any.
Gtk::MessageDialog* openMessageBox() {
    // The list also holds windows that are not on screen, hence the test for being mapped.
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* box = dynamic_cast<Gtk::MessageDialog*>(window); box && box->get_mapped())
            return box;
    return nullptr;
}

TEST_F(ApplicationTest, MessageBoxShowsThePromptAsPlainTextAndReturnsWhenClosed) {
    struct Case {
        std::string prompt, title, shownPrompt, shownTitle;
    };
    // The second case must come out with its tags and ampersand untouched. In the third, the bytes
    // FF and FE are not valid UTF-8 and each is shown as the replacement character U+FFFD, the
    // bytes EF BF BD.
    const Case cases[] = {
        {"NO MEDIA", "B", "NO MEDIA", "B"},
        {"<b>NO</b> & <i>MEDIA", "a <title>", "<b>NO</b> & <i>MEDIA", "a <title>"},
        {"/media/\xff", "\xfe", "/media/\xef\xbf\xbd", "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        bool seen = false;
        // messageBox blocks until the box is closed, so the callback that inspects and closes it
        // has to be queued before the call.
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
        // Proves that the callback ran, and with it the checks above, before messageBox returned.
        EXPECT_TRUE(seen) << c.prompt;
        EXPECT_EQ(openMessageBox(), nullptr);
    }
}

TEST_F(ApplicationTest, ProgramFolderHoldsTheRunningProgram) {
    const std::filesystem::path folder = application.programFolder();
    EXPECT_TRUE(folder.is_absolute());
    // On Linux this link names the running executable; only its file name is taken, so the folder
    // must come from programFolder.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").filename();
    EXPECT_TRUE(std::filesystem::exists(folder / program)) << folder;
}

TEST_F(ApplicationTest, FileSystemObjectAnswersForTheRootDrive) {
    auto drives = application.createFileSystemObject();
    EXPECT_TRUE(drives->GetDrive("c:")->IsReady());
    EXPECT_THROW(drives->GetDrive("no drive"), platform::Error);
    // Only the first two characters are compared, so any text after the drive letter is left open.
    EXPECT_EQ(controls.Drive1->list(0).substr(0, 2), "c:");
}

}  // namespace
