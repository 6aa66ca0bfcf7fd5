// The browser's keys in the whole program's window, with the focus in each of its places,
// and its save dialog answered from the keyboard, against pages from a loopback server
// started by each test.
#include "app/form1.h"
#include "platform/gtk/application.h"
#include "platform/gtk/gtk_combo_box.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/tree_view.h"
#include "platform/gtk/web_browser.h"
#include "tests/gui/main_loop.h"
#include "tests/gui/real_input.h"
#include "tests/gui/recording_toolkit.h"
#include "tests/platform/temp_tree.h"
#include "tests/support/loopback_server.h"

#include <gdkmm/display.h>
#include <gtest/gtest.h>
#include <gtkmm/bin.h>
#include <gtkmm/entry.h>
#include <gtkmm/filechooserdialog.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

// Last: the X headers define names such as None.
#include <gdk/gdkx.h>

namespace {

using gui_test::runUntil;
using gui_test::xdotool;
using test_support::LoopbackServer;
using test_support::Response;
using gui_test::RecordingToolkit;

enum class Place { AddressBox, Page, Tree };
const Place places[] = {Place::AddressBox, Place::Page, Place::Tree};
const char* nameOf(Place place) {
    switch (place) {
    case Place::AddressBox: return "address box";
    case Place::Page: return "page";
    case Place::Tree: return "tree";
    }
    return "";
}

Response page(const std::string& title, const std::string& body = "") {
    Response response;
    response.body = "<title>" + title + "</title><body>" + body + "</body>";
    return response;
}

class KeysTest : public testing::Test {
protected:
    void SetUp() override {
        server.route("/alpha.html", page("Alpha"));
        server.route("/beta.html", page("Beta"));
        server.route("/gamma.html", page("Gamma"));
    }

    // Runs `body` once the window shows its first page, then closes the window.
    void runWith(const std::function<void()>& body) {
        Glib::signal_idle().connect_once([&] {
            EXPECT_TRUE(runUntil([&] { return top().get_mapped() && !completions().empty(); }));
            focusWindow();
            // The tree pane shown, so that each of the three places can take the focus.
            xdotool("key alt+e");
            EXPECT_TRUE(runUntil([&] { return toolkit.tree->widget().get_mapped(); }));
            if (!testing::Test::HasFatalFailure()) body();
            top().close();
        });
        EXPECT_EQ(application.run(), 0);
    }

    Gtk::Window& top() { return toolkit.window->widget(); }
    // There is no window manager to give the focus back when a dialog goes.
    void focusWindow() { gui_test::focusWindow(top()); }
    Gtk::Entry& entry() { return *toolkit.address->widget().get_entry(); }
    Gtk::Widget& pageArea() { return toolkit.browser->widget(); }
    Gtk::Widget& treeView() {
        return *dynamic_cast<Gtk::Bin&>(toolkit.tree->widget()).get_child();
    }
    WebKitWebView* view() { return WEBKIT_WEB_VIEW(pageArea().gobj()); }
    const std::vector<std::string>& completions() { return toolkit.events.completions; }
    long completionsOf(const std::string& url) {
        return std::count(completions().begin(), completions().end(), url);
    }

    void focusOn(Place place) {
        Gtk::Widget& widget = place == Place::AddressBox ? static_cast<Gtk::Widget&>(entry())
                              : place == Place::Page     ? pageArea()
                                                         : treeView();
        widget.grab_focus();
        ASSERT_TRUE(runUntil([&] { return widget.has_focus(); })) << nameOf(place);
    }

    // Goes to `path` as a user does: Ctrl+L, the address, Enter.
    void visit(const std::string& path, const std::string& title) {
        const auto raised = completionsOf(server.url(path));
        enter(path);
        ASSERT_TRUE(runUntil([&] { return completionsOf(server.url(path)) > raised; })) << path;
        ASSERT_TRUE(showing(title)) << path;
    }

    // Types the address of `path` into the address box and presses Enter.
    void enter(const std::string& path) {
        xdotool("key ctrl+l");
        xdotool("type --delay 5 '" + server.url(path) + "'");
        xdotool("key Return");
    }

    // Waits until the title shows the page `title` as loaded.
    bool showing(const std::string& title) {
        return runUntil([&] { return top().get_title() == title + "  Done"; });
    }

    LoopbackServer server;
    int argc = 0;
    char** argv = nullptr;
    platform::gtk::Application application{argc, argv};
    RecordingToolkit toolkit{application};
    Form1 form{toolkit};
};

// With the page cache and without: a page restored from it is a navigation like any other.
class BackForwardTest : public KeysTest, public testing::WithParamInterface<bool> {};

TEST_P(BackForwardTest, AltArrowsGoBackAndForwardWhereverTheFocusIs) {
    const bool pageCache = GetParam();
    // Restored pages tell so in their title: the page cache was in play.
    const std::string restored =
        "<script>addEventListener('pageshow', e => { if (e.persisted) document.title = "
        "'Beta again'; });</script>";
    server.route("/beta.html", page("Beta", restored));
    const std::string beta = server.url("/beta.html"), gamma = server.url("/gamma.html");
    runWith([&] {
        webkit_settings_set_enable_page_cache(webkit_web_view_get_settings(view()), pageCache);
        visit("/alpha.html", "Alpha");
        visit("/beta.html", "Beta");
        visit("/gamma.html", "Gamma");
        for (Place place : places) {
            SCOPED_TRACE(nameOf(place));
            focusOn(place);
            const auto backTo = completionsOf(beta);
            xdotool("key alt+Left");
            ASSERT_TRUE(showing(pageCache ? "Beta again" : "Beta")) << top().get_title();
            EXPECT_EQ(completionsOf(beta), backTo + 1);
            EXPECT_EQ(toolkit.address->text(), beta);

            const auto forwardTo = completionsOf(gamma);
            xdotool("key alt+Right");
            ASSERT_TRUE(showing("Gamma")) << top().get_title();
            EXPECT_EQ(completionsOf(gamma), forwardTo + 1);
            EXPECT_EQ(toolkit.address->text(), gamma);
        }
        // At the end of the history there is nowhere to go.
        const auto raised = completions().size();
        xdotool("key alt+Right");
        gui_test::runFor(std::chrono::milliseconds(300));
        EXPECT_EQ(completions().size(), raised);
        EXPECT_EQ(top().get_title(), "Gamma  Done");
    });
}

INSTANTIATE_TEST_SUITE_P(PageCache, BackForwardTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(KeysTest, F5AndCtrlRReloadWhereverTheFocusIs) {
    const std::string alpha = server.url("/alpha.html");
    runWith([&] {
        visit("/alpha.html", "Alpha");
        for (const char* key : {"F5", "ctrl+r"}) {
            for (Place place : places) {
                SCOPED_TRACE(std::string(key) + " in the " + nameOf(place));
                focusOn(place);
                const int requests = server.requestCount("/alpha.html");
                const auto raised = completionsOf(alpha);
                const auto typed = toolkit.events.keys.size();
                xdotool(std::string("key ") + key);
                ASSERT_TRUE(runUntil([&] {
                    return server.requestCount("/alpha.html") == requests + 1 &&
                           completionsOf(alpha) == raised + 1;
                }));
                EXPECT_TRUE(showing("Alpha")) << top().get_title();
                EXPECT_EQ(toolkit.events.keys.size(), typed) << "no KeyPress";
                EXPECT_EQ(toolkit.address->text(), alpha);
            }
        }
    });
}

TEST_F(KeysTest, EscapeStopsASlowLoadWhereverTheFocusIs) {
    // The head comes at once, the body only when the test is over.
    Response slow = page("Slow");
    slow.bodyDelay = std::chrono::minutes(5);
    server.route("/slow.html", slow);
    runWith([&] {
        for (Place place : places) {
            SCOPED_TRACE(nameOf(place));
            visit("/alpha.html", "Alpha");
            const int requests = server.requestCount("/slow.html");
            enter("/slow.html");
            ASSERT_TRUE(
                runUntil([&] { return server.requestCount("/slow.html") == requests + 1; }));
            gui_test::runFor(std::chrono::milliseconds(200));
            ASSERT_TRUE(webkit_web_view_is_loading(view()));
            focusOn(place);
            const auto typed = toolkit.events.keys.size();
            xdotool("key Escape");
            ASSERT_TRUE(runUntil([&] { return !webkit_web_view_is_loading(view()); }));
            EXPECT_EQ(toolkit.browser->LocationURL(), server.url("/alpha.html"));
            EXPECT_EQ(top().get_title(), "Alpha  Done");
            // A character key: the address box still sees it.
            EXPECT_EQ(toolkit.events.keys.size(), typed + (place == Place::AddressBox));
        }
        // The page goes on working.
        visit("/beta.html", "Beta");
    });
}

TEST_F(KeysTest, CtrlLSelectsTheWholeAddressWhereverTheFocusIs) {
    runWith([&] {
        visit("/alpha.html", "Alpha");
        const std::string alpha = server.url("/alpha.html");
        for (Place place : places) {
            SCOPED_TRACE(nameOf(place));
            focusOn(place);
            if (place == Place::AddressBox) entry().set_position(3);  // no selection
            const auto typed = toolkit.events.keys.size();
            xdotool("key ctrl+l");
            int start = -1, end = -1;
            ASSERT_TRUE(runUntil([&] {
                return entry().has_focus() && entry().get_selection_bounds(start, end);
            }));
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, static_cast<int>(alpha.size()));
            EXPECT_EQ(toolkit.events.keys.size(), typed) << "Ctrl+L raises no KeyPress";
            // What is typed next replaces the address.
            xdotool("type x");
            ASSERT_TRUE(runUntil([&] { return toolkit.events.keys.size() == typed + 1; }));
            EXPECT_EQ(toolkit.events.keys.back(), 'x');
            EXPECT_EQ(toolkit.address->text(), "x");
            toolkit.address->setText(alpha);
        }
    });
}

TEST_F(KeysTest, KeysTypedIntoAPageFieldAndTheMenusAccessKeyStillWork) {
    // The field shows what it holds in the title.
    server.route("/field.html",
                 page("Field", "<input autofocus oninput='document.title = this.value'>"));
    runWith([&] {
        visit("/alpha.html", "Alpha");
        visit("/field.html", "Field");
        // The field has the page's focus, and Enter gave the page the window's.
        ASSERT_TRUE(runUntil([&] { return pageArea().has_focus(); }));
        xdotool("type --delay 20 hello");
        ASSERT_TRUE(runUntil([&] { return toolkit.browser->LocationName() == "hello"; }));
        xdotool("key BackSpace Left Delete");
        ASSERT_TRUE(runUntil([&] { return toolkit.browser->LocationName() == "hel"; }));

        // Alt+E from the page still hides and shows the tree pane.
        xdotool("key alt+e");
        ASSERT_TRUE(runUntil([&] { return !toolkit.tree->widget().get_mapped(); }));
        xdotool("key alt+e");
        ASSERT_TRUE(runUntil([&] { return toolkit.tree->widget().get_mapped(); }));

        focusOn(Place::Page);
        xdotool("key alt+Left");
        EXPECT_TRUE(showing("Alpha")) << top().get_title();
    });
}

// The save dialog that is shown now, if any.
Gtk::FileChooserDialog* shownSaveDialog() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* dialog = dynamic_cast<Gtk::FileChooserDialog*>(window);
            dialog && dialog->get_mapped())
            return dialog;
    return nullptr;
}

// Once the save dialog is shown, gives it the focus and runs the xdotool `commands` there.
// The dialog runs while the engine waits for it, so this runs from the main loop, not the
// test; a dialog the keys did not close is cancelled later, so that the test fails, not
// hangs.
void answerSaveDialog(const std::vector<std::string>& commands, bool& answered) {
    Glib::signal_timeout().connect(
        [commands, &answered] {
            Gtk::FileChooserDialog* dialog = shownSaveDialog();
            if (!dialog) return true;
            const auto id = gdk_x11_window_get_xid(dialog->get_window()->gobj());
            xdotool("windowfocus --sync " + std::to_string(id));
            for (const std::string& command : commands) xdotool(command);
            answered = true;
            Glib::signal_timeout().connect_once(
                [] {
                    if (Gtk::FileChooserDialog* open = shownSaveDialog()) {
                        ADD_FAILURE() << "the save dialog stayed open";
                        open->response(Gtk::RESPONSE_CANCEL);
                    }
                },
                20000);
            return false;
        },
        50);
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(KeysTest, SaveDialogWritesWhereTheUserChoseAndNothingWhenCancelled) {
    std::string body;
    for (int i = 0; i < 50000; ++i) body += std::to_string(i) + ",";
    Response file = page("");
    file.contentType = "application/octet-stream";
    file.body = body;
    server.route("/report.bin", file);
    test::TempTree files;
    runWith([&] {
        visit("/alpha.html", "Alpha");
        for (bool save : {false, true}) {
            SCOPED_TRACE(save ? "saved" : "cancelled");
            const std::string folder = files.folder(save ? "saved" : "cancelled");
            bool answered = false;
            const std::vector<std::string> saving = {
                "key ctrl+a", "type --delay 5 '" + folder + "/chosen.bin'", "key Return"};
            answerSaveDialog(save ? saving : std::vector<std::string>{"key Escape"}, answered);
            enter("/report.bin");
            ASSERT_TRUE(runUntil([&] { return answered; }));
            if (save)
                EXPECT_TRUE(runUntil([&] { return test::readFile(folder + "/chosen.bin") == body; }));
            else
                gui_test::runFor(std::chrono::milliseconds(500));
            EXPECT_TRUE(runUntil([&] { return !webkit_web_view_is_loading(view()); }));
            focusWindow();
            EXPECT_EQ(filesIn(folder), save ? std::vector<std::string>{"chosen.bin"}
                                            : std::vector<std::string>{});
            EXPECT_EQ(toolkit.browser->LocationURL(), server.url("/alpha.html"));
        }
    });
}

}  // namespace
