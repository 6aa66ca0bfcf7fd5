/*
 * Records what the page area reports, so that a test can wait for an event and then check texts,
 * order and page names. Events go into one log, and the name the page had at that moment goes into
 * a list beside it. A test sets `browser` before the first status can arrive, polls with saw, find
 * or the filtered lists, and calls clear between steps. Helpers build responses for the loopback
 * server and count the open windows.
 */
#pragma once

// What the GUI tests of the page area record of its events, and the pages they serve.
#include "platform/browser.h"
#include "platform/events.h"
#include "tests/support/loopback_server.h"

#include <gtkmm/window.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace gui_test {

// Records the two browser events in the order they come, as "status:TEXT" and
// "complete:URL".
class BrowserEvents final : public platform::Events {
public:
    const platform::Browser* browser = nullptr;
    // Tests may add entries of their own, such as "dialog:", so a position here is no index into
    // the lists of names.
    std::vector<std::string> log;
    // Runs parallel to completions(), as namesAtStatus does to statuses().
    std::vector<std::string> namesAtCompletion;
    std::vector<std::string> namesAtStatus;
    std::vector<const platform::Browser*> completedBrowsers;

    void Form_Load() override {}
    void Form_Resize() override {}
    void mnuTree_Click() override {}
    void cboAddress_KeyPress(int&) override {}
    void WebBrowser1_NavigateComplete2(platform::Browser& pDisp, const std::string& URL) override {
        log.push_back("complete:" + URL);
        namesAtCompletion.push_back(pDisp.LocationName());
        completedBrowsers.push_back(&pDisp);
    }
    void WebBrowser1_StatusTextChange(const std::string& Text) override {
        log.push_back("status:" + Text);
        // This event does not say which browser raised it, so the name comes through `browser`,
        // which must not be null here.
        namesAtStatus.push_back(browser->LocationName());
    }
    void TreeView1_NodeClick(const platform::Node&) override {}
    void TreeView1_DblClick() override {}

    // Position of `entry` in the log, or -1.
    long find(const std::string& entry) const {
        // Matches the whole entry and gives the first one; a repeat further on is not seen.
        auto found = std::find(log.begin(), log.end(), entry);
        return found == log.end() ? -1 : std::distance(log.begin(), found);
    }
    bool saw(const std::string& entry) const { return find(entry) >= 0; }
    std::vector<std::string> statuses() const { return withPrefix("status:"); }
    std::vector<std::string> completions() const { return withPrefix("complete:"); }
    // Leaves `browser` set, so recording goes on.
    void clear() {
        log.clear();
        namesAtCompletion.clear();
        namesAtStatus.clear();
        completedBrowsers.clear();
    }

private:
    std::vector<std::string> withPrefix(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : log)
            if (entry.starts_with(prefix)) found.push_back(entry.substr(prefix.size()));
        return found;
    }
};

inline test_support::Response page(const std::string& body,
                                   const std::string& contentType = "text/html") {
    test_support::Response response;
    response.contentType = contentType;
    response.body = body;
    return response;
}

// Windows of the application other than pop-ups such as tooltips.
inline std::size_t windowCount() {
    auto windows = Gtk::Window::list_toplevels();
    return std::count_if(windows.begin(), windows.end(), [](Gtk::Window* window) {
        return window->property_type() == Gtk::WINDOW_TOPLEVEL;
    });
}

}  // namespace gui_test
