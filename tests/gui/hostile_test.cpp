// The page area against pages and engine failures that try to break it: a web process
// that dies, pages that reload themselves or open windows without end. Pages come from a
// loopback server started by each test.
#include "platform/gtk/control_area.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/web_browser.h"
#include "tests/gui/browser_events.h"
#include "tests/gui/main_loop.h"
#include "tests/support/loopback_server.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using gui_test::runUntil;
using platform::gtk::ControlArea;
using platform::gtk::WebBrowser;
using test_support::LoopbackServer;
using test_support::Response;
using gui_test::BrowserEvents;
using gui_test::page;
using gui_test::windowCount;

// Runs a real `WebBrowser` in a bare window and checks that it survives what pages and a killed
// engine process do to it. Each test routes its pages on the fixture's server, navigates, and
// waits on the main loop until the `events` recorder, the server's request counts or the browser's
// location show the expected state. The first three tests end each case with `loads` on
// /alpha.html, which proves that the view can still be used. The last one loads nothing and
// compares engine settings. The view is 400 pixels square, set as 400 * 15 = 6000 units.
constexpr int pagePixels = 400;
constexpr float unitsPerPixel = 15;

// Gives an empty string when the file cannot be opened, so a process that ends before it is read
// simply matches no name.
std::string readLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Processes started by this one, directly or through the sandbox's launcher.
std::vector<pid_t> descendants() {
    std::vector<pid_t> found, todo{getpid()};
    while (!todo.empty() && found.size() < 1000) {
        const pid_t parent = todo.back();
        todo.pop_back();
        // With an error code, opening the directory of a process that has already ended gives an
        // empty range instead of throwing.
        std::error_code failure;
        // Linux lists children under the thread that started them, so every thread of the parent
        // has to be read.
        for (const auto& task :
             std::filesystem::directory_iterator("/proc/" + std::to_string(parent) + "/task",
                                                 failure)) {
            std::ifstream children(task.path() / "children");
            for (pid_t child; children >> child;) {
                found.push_back(child);
                todo.push_back(child);
            }
        }
    }
    return found;
}

// Linux cuts the name in `comm` to 15 characters, so the 16 of "WebKitWebProcess" lose their last
// "s". The comparison must use the cut form.
std::vector<pid_t> webProcesses() {
    std::vector<pid_t> found;
    for (pid_t pid : descendants())
        if (readLine("/proc/" + std::to_string(pid) + "/comm") == "WebKitWebProces")
            found.push_back(pid);
    return found;
}

class HostileTest : public testing::Test {
protected:
    void SetUp() override {
        window.set_default_size(pagePixels, pagePixels);
        window.add(area);
        browser = std::make_unique<WebBrowser>(area, events,
                                               [](const std::string&) { return std::nullopt; });
        // Set after construction because each needs the other: the browser takes `events` in its
        // constructor.
        events.browser = browser.get();
        browser->setLeft(0);
        browser->setTop(0);
        browser->setWidth(pagePixels * unitsPerPixel);
        browser->setHeight(pagePixels * unitsPerPixel);
        window.show_all();
        // A failure here is fatal, so the test body does not run against a view that never
        // appeared.
        ASSERT_TRUE(runUntil([&] { return browser->widget().get_mapped(); }));
        server.route("/alpha.html", page("<title>Alpha</title><p>alpha</p>"));
    }

    bool sawStatus(const std::string& text) const { return events.saw("status:" + text); }

    // Navigates and waits until the page is reached, named and done.
    void loads(const std::string& path, const std::string& name) {
        // Without this, a "Done" left from an earlier page could end the wait too soon.
        events.clear();
        browser->Navigate(server.url(path));
        // Status, title and address need not change together, so all must hold at the same moment.
        // "Done" has to be the latest status, not just one that was seen.
        EXPECT_TRUE(runUntil([&] {
            return !events.statuses().empty() && events.statuses().back() == "Done" &&
                   browser->LocationName() == name && browser->LocationURL() == server.url(path);
        })) << path;
    }

    WebKitWebView* view() { return WEBKIT_WEB_VIEW(browser->widget().gobj()); }

    // Members are destroyed in reverse order: the browser goes first, while the area it sits in
    // and the recorder it reports to still exist. Keep `browser` last.
    LoopbackServer server;
    BrowserEvents events;
    Gtk::Window window;
    ControlArea area;
    std::unique_ptr<WebBrowser> browser;
};

TEST_F(HostileTest, DeadWebProcessIsReportedAndTheNextAddressLoads) {
    Response slow = page("<title>Slow</title><p>slow</p>");
    // Far longer than the test needs, so the load is still under way when the process is killed.
    slow.bodyDelay = std::chrono::seconds(30);
    server.route("/slow.html", slow);
    struct Case {
        const char* name;
        std::string path;
        bool waitUntilDone;
    };
    const Case cases[] = {{"after the load", "/alpha.html", true},
                          {"during the load", "/slow.html", false}};
    for (const auto& c : cases) {
        events.clear();
        browser->Navigate(server.url(c.path));
        ASSERT_TRUE(runUntil([&] {
            // The slow page cannot be waited for by "Done"; its request reaching the server shows
            // that the load has begun.
            return c.waitUntilDone ? sawStatus("Done") : server.requestCount(c.path) > 0;
        })) << c.name;
        ASSERT_TRUE(runUntil([] { return !webProcesses().empty(); })) << c.name;
        // From here on the recorder holds only what follows the kill, which the check for no
        // completions relies on.
        events.clear();
        // SIGKILL cannot be caught, so the process ends at once with no chance to shut down in
        // order.
        for (pid_t pid : webProcesses()) kill(pid, SIGKILL);

        // The page is gone: a message says so, and it is neither progress nor "Done".
        EXPECT_TRUE(runUntil([&] {
            return !events.statuses().empty() && !events.statuses().back().empty() &&
                   events.statuses().back() != "Done" &&
                   !events.statuses().back().starts_with("Opening page");
        })) << c.name;
        // Gives a late completion time to arrive before its absence is checked.
        gui_test::runFor(std::chrono::milliseconds(300));
        // No place was reached: the address box keeps what it showed.
        EXPECT_TRUE(events.completions().empty()) << c.name;
        loads("/alpha.html", "Alpha");
    }
}

TEST_F(HostileTest, PageThatReloadsItselfForeverGivesWayToTheNextAddress) {
    // Three ways to loop: a refresh by markup, a replacement while the page is still being parsed,
    // and an assignment from a timer.
    const std::string loops[] = {
        "<title>Meta</title><meta http-equiv='refresh' content='0'>",
        "<title>Replace</title><script>location.replace(location.href)</script>",
        "<title>Assign</title><script>setTimeout(() => { location = location.href }, 0)</script>",
    };
    for (const auto& loop : loops) {
        server.route("/loop.html", page(loop));
        // The count runs on across the three loops, as they share one path, so each needs its own
        // starting point. From 10, the wait ends at 16: the first load and at least five reloads.
        const int before = server.requestCount("/loop.html");
        browser->Navigate(server.url("/loop.html"));
        ASSERT_TRUE(runUntil([&] { return server.requestCount("/loop.html") > before + 5; }))
            << loop;
        loads("/alpha.html", "Alpha");
        // Taken once the next page is done. One more request in the following 500 ms would mean
        // that the loop outlived its page.
        const int after = server.requestCount("/loop.html");
        gui_test::runFor(std::chrono::milliseconds(500));
        EXPECT_EQ(server.requestCount("/loop.html"), after) << loop;
        EXPECT_EQ(browser->LocationURL(), server.url("/alpha.html")) << loop;
    }
}

TEST_F(HostileTest, PageThatOpensWindowsWithoutEndOpensNone) {
    // The opener sends the view to a page that counts how often it has been reached.
    const std::string openLoop =
        "for (let i = 0; i < 200; ++i) window.open('/target.html?' + i);"
        "setInterval(() => window.open('/target.html'), 0);";
    server.route("/target.html", page("<title>Target</title>"));
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"on load", "<title>Opener</title><script>" + openLoop + "</script>"},
        {"on a click", "<title>Opener</title><body style='margin:0'><button id=b "
                       "style='width:400px;height:400px' onclick=\"" + openLoop +
                       "\">open</button><script>addEventListener('load', () => "
                       "document.getElementById('b').click())</script>"},
    };
    // Counted once before both cases, so a window left by the first also fails the second.
    const auto windowsBefore = windowCount();
    for (const auto& c : cases) {
        server.route("/opener.html", page(c.body));
        loads("/opener.html", "Opener");
        // Time for the timer to fire many times after the page has loaded.
        gui_test::runFor(std::chrono::milliseconds(500));
        EXPECT_EQ(windowCount(), windowsBefore) << c.name;
        loads("/alpha.html", "Alpha");
    }
}

TEST_F(HostileTest, EngineSecurityDefaultsAreKept) {
    // What the engine grants pages out of the box is what this view grants them.
    platform::gtk::GObjectPtr<WebKitSettings> defaults(webkit_settings_new());
    // The view owns this object, so unlike `defaults` it is not released here.
    WebKitSettings* settings = webkit_web_view_get_settings(view());
    for (const char* name : {"allow-file-access-from-file-urls",
                             "allow-universal-access-from-file-urls",
                             "javascript-can-open-windows-automatically",
                             "allow-top-navigation-to-data-urls", "allow-modal-dialogs",
                             "enable-developer-extras", "disable-web-security"}) {
        // Skips names this engine does not have. Reading an unknown property leaves the variable
        // untouched, and both would stay FALSE and pass without testing anything.
        if (!g_object_class_find_property(G_OBJECT_GET_CLASS(defaults.get()), name)) continue;
        // `g_object_get` writes a whole `gboolean`, which is an int, through the pointer; a C++
        // `bool` would be too small.
        gboolean expected = FALSE, actual = FALSE;
        g_object_get(defaults.get(), name, &expected, nullptr);
        g_object_get(settings, name, &actual, nullptr);
        EXPECT_EQ(actual, expected) << name;
        // Checked apart from the default: if an engine turned one of these on by default, the
        // comparison above would still pass.
        EXPECT_FALSE(actual) << name;
    }
}

}  // namespace
