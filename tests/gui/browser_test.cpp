// The page area on the real engine in a real window, against pages from a loopback
// server started by each test.
#include "platform/gtk/control_area.h"
#include "platform/gtk/web_browser.h"
#include "tests/gui/browser_events.h"
#include "tests/gui/main_loop.h"
#include "tests/gui/real_input.h"
#include "tests/platform/temp_tree.h"
#include "tests/support/loopback_server.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using gui_test::runUntil;
using gui_test::xdotool;
using platform::gtk::ControlArea;
using platform::gtk::WebBrowser;
using test_support::LoopbackServer;
using test_support::Response;
using gui_test::BrowserEvents;
using gui_test::page;
using gui_test::windowCount;

constexpr int pagePixels = 600;
// The browser is placed in units, so the 600 pixels of the page are passed as 9000.
constexpr float unitsPerPixel = 15;  // the virtual screen's 96 dpi

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no set order; sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// A port on 127.0.0.1 where nothing listens.
int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in `address` is still zero, which lets the system pick a free one; getsockname then
    // reads back which it was.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    // The socket never listened, so a connection to its port is refused once it is closed.
    close(fd);
    return ntohs(address.sin_port);
}

// One block link (or button) filling the top left 300 x 100 pixels of the page.
std::string pageWithBlock(const std::string& title, const std::string& block) {
    return "<title>" + title + "</title><body style='margin:0'>" + block + "</body>";
}
// The tests rely on two points: 150, 50 is the middle of this block and 150, 400 is well below it.
const std::string blockStyle =
    "style='position:absolute;left:0;top:0;width:300px;height:100px;display:block'";

// Puts one browser of 600 by 600 pixels into a real window and serves three small titled pages as
// known destinations. A test usually calls load, which clears the log, navigates and waits, then
// acts with the pointer or another Navigate and reads the events. The server, the folder and the
// log are new for each test.
class BrowserTest : public testing::Test {
protected:
    void SetUp() override {
        // The pointer starts outside the window so that it hovers nothing.
        xdotool("mousemove 1200 1000");
        window.set_default_size(pagePixels, pagePixels);
        window.add(area);
        // Takes the place of the save dialog: it logs the suggested name and returns dialogAnswer,
        // where an empty optional means cancelled. The answer is read when the dialog is asked
        // for, so a test can set it at any time before.
        browser = std::make_unique<WebBrowser>(area, events, [this](const std::string& suggested) {
            events.log.push_back("dialog:" + suggested);
            return dialogAnswer;
        });
        // Needed before any navigation, as the recorder reads the page's name through this pointer
        // at each status.
        events.browser = browser.get();
        browser->setLeft(0);
        browser->setTop(0);
        browser->setWidth(pagePixels * unitsPerPixel);
        browser->setHeight(pagePixels * unitsPerPixel);
        window.move(0, 0);
        window.show_all();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a window
        // that never appeared.
        ASSERT_TRUE(runUntil([&] { return browser->widget().get_mapped(); }));
        server.route("/alpha.html", page("<title>Alpha</title><p>alpha</p>"));
        server.route("/beta.html", page("<title>Beta</title><p>beta</p>"));
        server.route("/gamma.html", page("<title>Gamma</title><p>gamma</p>"));
    }

    // Waits until "Done" is the last status and was raised while the page was known by
    // `name`, as the window title then shows them.
    bool doneAs(const std::string& name) {
        return runUntil([&] {
            // Each status adds to both lists, so a name being there means that statuses().back()
            // exists too.
            return !events.namesAtStatus.empty() && events.statuses().back() == "Done" &&
                   events.namesAtStatus.back() == name;
        });
    }

    // Navigates and waits until this load has been completed and the page is known by
    // `name` ("Done" of the page before may still arrive late).
    void load(const std::string& address, const std::string& name) {
        // Without this a completion left from an earlier page would satisfy the first wait below.
        events.clear();
        browser->Navigate(address);
        // A failed ASSERT leaves only this function; the calling test carries on with its next
        // line.
        ASSERT_TRUE(runUntil([&] { return !events.completions().empty(); })) << address;
        ASSERT_TRUE(doneAs(name)) << address;
    }

    // Moves the real pointer to a point of the page.
    void pointerTo(int x, int y) {
        int windowX = 0, windowY = 0, inWindowX = 0, inWindowY = 0;
        // The screen position is the sum of the window's origin, the view's place in the window
        // and the point in the page. With the window at 0, 0 and the view 30 pixels down, the
        // point 150, 50 becomes 150, 80.
        window.get_window()->get_origin(windowX, windowY);
        browser->widget().translate_coordinates(window, 0, 0, inWindowX, inWindowY);
        xdotool("mousemove " + std::to_string(windowX + inWindowX + x) + " " +
                std::to_string(windowY + inWindowY + y));
    }

    void clickAt(int x, int y) {
        pointerTo(x, y);
        xdotool("click 1");
    }

    WebKitWebView* view() { return WEBKIT_WEB_VIEW(browser->widget().gobj()); }

    LoopbackServer server;
    test::TempTree files;
    BrowserEvents events;
    std::optional<std::string> dialogAnswer;
    Gtk::Window window;
    ControlArea area;
    // Declared last and so destroyed first, while the area and the events it was given still
    // exist.
    std::unique_ptr<WebBrowser> browser;
};

TEST_F(BrowserTest, TypedAddressWithoutSchemeReachesThePage) {
    const std::string typed = "127.0.0.1:" + std::to_string(server.port()) + "/alpha.html";
    const std::string url = server.url("/alpha.html");
    load(typed, "Alpha");

    EXPECT_EQ(browser->LocationName(), "Alpha");
    EXPECT_EQ(browser->LocationURL(), url);
    // The whole list is compared, so a second completion for the same load would fail the test.
    ASSERT_EQ(events.completions(), std::vector<std::string>{url});
    EXPECT_EQ(events.completedBrowsers.front(), browser.get());
    const auto statuses = events.statuses();
    EXPECT_EQ(statuses.front(), "Opening page " + url + "...");
    // find gives -1 for a missing entry. A missing "Done" fails the second comparison; a missing
    // "Opening page" would pass the first, which is why front() is checked above.
    EXPECT_LT(events.find("status:Opening page " + url + "..."), events.find("complete:" + url));
    EXPECT_LT(events.find("complete:" + url), events.find("status:Done"));
}

TEST_F(BrowserTest, LocationNameFallsBackToTheFolderOrTheAddress) {
    server.route("/untitled.html", page("<p>no title here</p>"));
    server.route("/empty-title.html", page("<title></title><p>empty</p>"));
    const std::string docs = files.folder("Docs");
    const std::string textFile = files.file("Docs/notes.txt", "plain text");
    struct Case {
        std::string address;
        std::string expectedName;
    };
    // Without a title, or with an empty one, a page goes by its full address. A folder goes by its
    // last part, with or without a closing slash and as a path or a file address; the root has no
    // such part and stays "/". A plain file goes by its file address, not by its name.
    const Case cases[] = {
        {server.url("/untitled.html"), server.url("/untitled.html")},
        {server.url("/empty-title.html"), server.url("/empty-title.html")},
        {docs, "Docs"},
        {docs + "/", "Docs"},
        {"file://" + docs + "/", "Docs"},
        {"/", "/"},
        {textFile, "file://" + textFile},
    };
    for (const auto& c : cases) {
        load(c.address, c.expectedName);
        EXPECT_EQ(browser->LocationName(), c.expectedName) << c.address;
        ASSERT_FALSE(events.namesAtCompletion.empty()) << c.address;
        // The name must be right already while the completion is being raised, not only once the
        // page has settled.
        EXPECT_EQ(events.namesAtCompletion.back(), c.expectedName) << c.address;
    }
}

TEST_F(BrowserTest, OddTitlesAreReportedWithoutHarm) {
    const std::string longTitle(10000, 'T');
    server.route("/long.html", page("<title>" + longTitle + "</title>"));
    server.route("/control.html", page("<title>\x01\x02\x1b[31m</title>"));
    // The doubled backslashes leave the escapes to JavaScript, so the title holds a NUL character
    // and a line break before its 20000 letters.
    server.route("/script.html",
                 page("<script>document.title = 'A\\u0000B\\n' + 'x'.repeat(20000);</script>"));

    events.clear();
    browser->Navigate(server.url("/long.html"));
    // The engine may shorten a title; what it keeps is reported as it is.
    ASSERT_TRUE(runUntil([&] { return browser->LocationName().starts_with("TTTT"); }));
    EXPECT_TRUE(longTitle.starts_with(browser->LocationName()));
    for (const char* path : {"/control.html", "/script.html"}) {
        events.clear();
        browser->Navigate(server.url(path));
        EXPECT_TRUE(runUntil([&] {
            // While there is no title the name is the address, so a name that differs from it
            // shows that the title has been taken in.
            return events.saw("status:Done") && browser->LocationName() != server.url(path);
        })) << path;
        EXPECT_FALSE(browser->LocationName().empty()) << path;
    }
}

TEST_F(BrowserTest, RedirectReportsTheFinalAddress) {
    // Two hops, /old to /moved to /alpha.html. Only the last may show up as a completion.
    server.redirect("/old", "/moved");
    server.redirect("/moved", "/alpha.html", 301);
    load(server.url("/old"), "Alpha");

    EXPECT_EQ(browser->LocationURL(), server.url("/alpha.html"));
    EXPECT_EQ(events.completions(), std::vector<std::string>{server.url("/alpha.html")});
}

TEST_F(BrowserTest, AddressChangesWithinThePageAreCompletedNavigations) {
    struct Case {
        std::string path;
        std::string script;
        std::string reached;
    };
    const Case cases[] = {
        {"/hash.html", "location.hash = 'later';", "/hash.html#later"},
        {"/push.html", "history.pushState({}, '', '/pushed.html');", "/pushed.html"},
    };
    for (const auto& c : cases) {
        // The change waits for the load event and then for a timer, so it comes as a second
        // navigation after the page's own and not as a part of it.
        server.route(c.path, page("<title>T</title><script>addEventListener('load', () => "
                                  "setTimeout(() => { " + c.script + " }, 0));</script>"));
        events.clear();
        browser->Navigate(server.url(c.path));
        EXPECT_TRUE(runUntil([&] { return events.saw("complete:" + server.url(c.reached)); }))
            << c.path;
        // For the first case this is /hash.html and then /hash.html#later. The second address of
        // the other case has no route on the server: pushState changes the address without
        // fetching anything.
        EXPECT_EQ(events.completions(),
                  (std::vector<std::string>{server.url(c.path), server.url(c.reached)}));
        EXPECT_EQ(browser->LocationURL(), server.url(c.reached));
        EXPECT_TRUE(doneAs("T"));
    }
}

TEST_F(BrowserTest, ClickOnAnAnchorLinkIsACompletedNavigation) {
    // The target lies 3000 pixels down, far outside the 600 visible ones, so the jump has to
    // scroll.
    server.route("/anchors.html",
                 page(pageWithBlock("Anchors",
                                    "<a href='#part' " + blockStyle + ">jump</a>"
                                    "<div id='part' style='margin-top:3000px'>part</div>")));
    load(server.url("/anchors.html"), "Anchors");
    // Drops the completion of the load itself, so the list below can hold only what the click
    // caused.
    events.clear();
    clickAt(150, 50);

    const std::string reached = server.url("/anchors.html#part");
    ASSERT_TRUE(runUntil([&] { return events.saw("complete:" + reached); }));
    EXPECT_EQ(events.completions(), std::vector<std::string>{reached});
    EXPECT_EQ(browser->LocationURL(), reached);
    EXPECT_EQ(events.namesAtCompletion.back(), "Anchors");
}

TEST_F(BrowserTest, PointerOverALinkShowsItsAddressAndLeavingClearsIt) {
    server.route("/links.html",
                 page(pageWithBlock("Links", "<a href='/beta.html' " + blockStyle + ">beta</a>")));
    load(server.url("/links.html"), "Links");

    events.clear();
    // The pointer was parked outside the window in SetUp, so moving it here is what enters the
    // link.
    pointerTo(150, 50);
    ASSERT_TRUE(runUntil([&] { return events.saw("status:" + server.url("/beta.html")); }));
    pointerTo(150, 400);
    // An empty status text is logged as "status:" with nothing after it, which is how the cleared
    // status is recognised.
    ASSERT_TRUE(runUntil([&] { return events.saw("status:"); }));
    EXPECT_EQ(events.statuses(), (std::vector<std::string>{server.url("/beta.html"), ""}));
    EXPECT_EQ(events.namesAtStatus, (std::vector<std::string>{"Links", "Links"}));
    // Hovering must not navigate.
    EXPECT_EQ(browser->LocationURL(), server.url("/links.html"));
}

TEST_F(BrowserTest, UnreachableAddressReportsTheEnginesMessage) {
    const std::string typed = "127.0.0.1:" + std::to_string(closedPort()) + "/";
    const std::string url = "http://" + typed;
    // Starting from a good page means that the failed load has to replace a real address and a
    // "Done".
    load(server.url("/alpha.html"), "Alpha");
    events.clear();
    browser->Navigate(typed);

    // The engine's error page is a completed navigation to the address.
    ASSERT_TRUE(runUntil([&] {
        // The completion alone is not the end of the load; waiting for the engine to finish lets
        // its statuses arrive before they are counted.
        return events.saw("complete:" + url) && !webkit_web_view_is_loading(view());
    }));
    EXPECT_EQ(browser->LocationURL(), url);
    const auto statuses = events.statuses();
    // One for the start and one for the failure. The wording of the second belongs to the engine,
    // so it is only checked for what it must not be: empty, another "Opening page" or "Done".
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses.front(), "Opening page " + url + "...");
    EXPECT_FALSE(statuses.back().empty());
    EXPECT_FALSE(statuses.back().starts_with("Opening page"));
    EXPECT_NE(statuses.back(), "Done");

    // The view goes on working.
    load(server.url("/alpha.html"), "Alpha");
}

TEST_F(BrowserTest, RequestForANewWindowLoadsInTheSameView) {
    struct Case {
        std::string block;
        std::string reached;
        std::string name;
    };
    // A link with a target and a script calling window.open are two separate ways for a page to
    // ask for a window.
    const Case cases[] = {
        {"<a href='/beta.html' target='_blank' " + blockStyle + ">beta</a>", "/beta.html", "Beta"},
        {"<button onclick=\"window.open('/gamma.html')\" " + blockStyle + ">gamma</button>",
         "/gamma.html", "Gamma"},
    };
    // Compared again after both cases; an equal count shows that neither request left a window
    // open.
    const auto windowsBefore = windowCount();
    for (const auto& c : cases) {
        server.route("/opener.html", page(pageWithBlock("Opener", c.block)));
        load(server.url("/opener.html"), "Opener");
        events.clear();
        clickAt(150, 50);
        EXPECT_TRUE(doneAs(c.name)) << c.reached;
        EXPECT_EQ(browser->LocationURL(), server.url(c.reached));
        EXPECT_TRUE(events.saw("complete:" + server.url(c.reached))) << c.reached;
        // Takes the pointer off the block, so that it hovers nothing when the next opener page
        // loads and no link address can follow its "Done".
        pointerTo(150, 400);
    }
    EXPECT_EQ(windowCount(), windowsBefore);
}

TEST_F(BrowserTest, ResponseTheEngineCannotShowIsSavedWhereChosen) {
    std::string body;
    // The numbers 0 to 19999, each with a comma, make 108890 bytes. As no number repeats, a lost
    // or doubled piece would show in the comparison.
    for (int i = 0; i < 20000; ++i) body += std::to_string(i) + ",";
    Response attachment = page(body, "text/plain");
    // The header turns plain text into a download and supplies the name: report.txt is suggested,
    // although the path ends in "report".
    attachment.headers = {{"Content-Disposition", "attachment; filename=\"report.txt\""}};
    struct Case {
        std::string path;
        Response response;
        std::string suggested;
    };
    const Case cases[] = {
        {"/file.bin", page(body, "application/octet-stream"), "file.bin"},
        {"/report", attachment, "report.txt"},
    };
    load(server.url("/alpha.html"), "Alpha");
    for (const auto& c : cases) {
        // Each case gets a folder of its own, such as saved/file.bin, so the listing below cannot
        // pick up the other case's file.
        const std::string folder = files.folder("saved" + c.path);
        // Differs from both suggested names, so a file called "chosen" proves that the dialog's
        // answer was used.
        dialogAnswer = folder + "/chosen";
        server.route(c.path, c.response);
        events.clear();
        browser->Navigate(server.url(c.path));
        ASSERT_TRUE(runUntil([&] { return events.saw("status:Done"); })) << c.path;

        EXPECT_LT(events.find("dialog:" + c.suggested), events.find("status:Done")) << c.path;
        const auto statuses = events.statuses();
        EXPECT_TRUE(std::any_of(statuses.begin(), statuses.end(), [](const std::string& status) {
            return status.starts_with("Downloading chosen: ");
        })) << c.path;
        // The exact list also rules out a temporary or partial file left beside the finished one.
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"chosen"});
        // Comparing inside EXPECT_TRUE keeps a failure from printing both bodies in full.
        EXPECT_TRUE(test::readFile(folder + "/chosen") == body) << c.path;
        // A download leaves the shown page alone: the address is still the one loaded before, and
        // no completion is raised.
        EXPECT_EQ(browser->LocationURL(), server.url("/alpha.html"));
        EXPECT_TRUE(events.completions().empty()) << c.path;
    }
}

TEST_F(BrowserTest, CancelledOrBrokenDownloadLeavesNoFile) {
    struct Case {
        std::string name;
        bool chosen;
        bool cutShort;
    };
    // The first case gives no path at all; the second gives one, but its response is cut off on
    // the way.
    const Case cases[] = {{"cancelled", false, false}, {"broken", true, true}};
    load(server.url("/alpha.html"), "Alpha");
    for (const auto& c : cases) {
        const std::string folder = files.folder(c.name);
        dialogAnswer = c.chosen ? std::optional<std::string>(folder + "/chosen") : std::nullopt;
        Response response = page("0123456789", "application/octet-stream");
        response.streamedLength = 4 * 1024 * 1024;
        response.cutShort = c.cutShort;
        server.route("/" + c.name + ".bin", response);
        events.clear();
        browser->Navigate(server.url("/" + c.name + ".bin"));

        // The download's end: a message after the dialog that is neither progress nor "Done".
        ASSERT_TRUE(runUntil([&] {
            auto statuses = events.statuses();
            // The log must end with a status, because right after the dialog it ends with the
            // dialog's own entry. "Done" would also end this wait, and the check below would then
            // fail the test.
            return events.saw("dialog:" + c.name + ".bin") && !statuses.empty() &&
                   events.log.back().starts_with("status:") &&
                   !statuses.back().starts_with("Downloading") &&
                   !statuses.back().starts_with("Opening page");
        })) << c.name;
        EXPECT_FALSE(events.saw("status:Done")) << c.name;
        // Covers partial files too, whatever name they were written under.
        EXPECT_TRUE(filesIn(folder).empty()) << c.name;
    }
}

TEST_F(BrowserTest, HostileAddressesNeitherCrashNorHang) {
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    // Empty and very long input, control characters, letters outside ASCII, bytes that are not
    // UTF-8, and schemes with nothing after them. Some literals are split because a following c or
    // d would be read as one more hex digit. The one with a NUL is given its length, 9 + 1 + 3 =
    // 13, or the string would stop at the NUL.
    const std::string hostile[] = {
        "",
        std::string(100000, 'a'),
        host + "/" + std::string(100000, 'p'),
        host + "/\x01\x02\x1b[0m\x7f\t\r\n",
        std::string("\x01\x02\x03"),
        host + "/\xc3\xbc" "n\xc3\xaf" "c\xc3\xb8" "d\xc3\xa9",
        "\xe6\x97\xa5\xe6\x9c\xac.example",
        host + "/\xff\xfe\xc3",
        "\xff\xfe://x",
        "/tmp/\xff\xfe/missing",
        std::string("127.0.0.1\0:1/", 13),
        "http://",
        "about:",
        "data:",
    };
    for (const auto& address : hostile) {
        events.clear();
        browser->Navigate(address);
        // Asks only that loading comes to an end; whether an address fails or shows something is
        // left open. The size is printed in place of the address, which may be 100000 characters
        // long.
        EXPECT_TRUE(runUntil([&] { return !webkit_web_view_is_loading(view()); }))
            << address.size();
        load(server.url("/alpha.html"), "Alpha");
    }
    // One after the other without waiting, as a user pressing Enter again and again: the
    // last one wins.
    load(files.folder("start"), "start");
    for (const auto& address : hostile) browser->Navigate(address);
    load(server.url("/alpha.html"), "Alpha");
}

TEST_F(BrowserTest, EngineKeepsNothingAndRunsSandboxed) {
    WebKitWebContext* context = webkit_web_view_get_context(view());
    // An ephemeral view keeps its website data in memory only. The data manager is asked as well,
    // since it belongs to the context and not to this view.
    EXPECT_TRUE(webkit_web_view_is_ephemeral(view()));
    EXPECT_TRUE(webkit_website_data_manager_is_ephemeral(
        webkit_web_context_get_website_data_manager(context)));
    EXPECT_TRUE(webkit_web_context_get_sandbox_enabled(context));
    WebKitSettings* settings = webkit_web_view_get_settings(view());
    // Folders and files are shown from file addresses, so these settings decide whether such a
    // page may read other files or other sites.
    EXPECT_FALSE(webkit_settings_get_allow_file_access_from_file_urls(settings));
    EXPECT_FALSE(webkit_settings_get_allow_universal_access_from_file_urls(settings));
}

TEST_F(BrowserTest, PageAreaTakesItsRectangleAndTheFocus) {
    browser->setTop(30 * unitsPerPixel);
    browser->setHeight(200 * unitsPerPixel);
    // The position in units is known at once, 450 and 3000 here, whereas the widget gets its 30
    // and 200 pixels in a later layout pass, hence the wait below.
    EXPECT_EQ(browser->top(), 30 * unitsPerPixel);
    EXPECT_EQ(browser->height(), 200 * unitsPerPixel);
    ASSERT_TRUE(runUntil([&] {
        auto allocation = browser->widget().get_allocation();
        return allocation.get_y() == 30 && allocation.get_height() == 200;
    }));

    browser->SetFocus();
    // Asks whether the view is the focus widget of its window, which does not need the window
    // itself to have the keyboard.
    EXPECT_TRUE(browser->widget().is_focus());
}

}  // namespace
