#pragma once

#include "app/form1.h"
#include "tests/doubles/fake_toolkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

// The real Form1 on the in-memory toolkit. Tests raise events the way the toolkit
// would; after every test the address list and the tree are checked for duplicates.
class FormTest : public ::testing::Test {
protected:
    static constexpr platform::Units boxHeight = fake::ComboBox::ownHeight;
    static constexpr platform::Units firstWidth = 6285;
    static constexpr platform::Units firstHeight = 6000;
    static constexpr int keyEnter = 13;

    // c: "/" ready, d: "/media/cdrom" without a disc, e: "/home" ready. The listings
    // are deliberately not in name order.
    void useStandardMachine() {
        auto& machine = toolkit.machine;
        machine.addDrive("c:", "/");
        machine.addDrive("d:", "/media/cdrom", false);
        machine.addDrive("e:", "/home");
        for (const char* folder : {"/usr", "/home", "/etc", "/media/cdrom", "/usr/lib",
                                   "/usr/share", "/home/ann", "/home/bob"})
            machine.addFolder(folder);
    }

    void makeForm() { form = std::make_unique<Form1>(toolkit); }

    // As the toolkit runs the window: Load, then the first sizing when it is shown.
    void start() {
        makeForm();
        events().Form_Load();
        events().Form_Resize();
    }

    platform::Events& events() { return toolkit.events(); }

    void resize(platform::Units width, platform::Units height) {
        toolkit.window().width = width;
        toolkit.window().height = height;
        events().Form_Resize();
    }

    void pressKey(int key) {
        int KeyAscii = key;
        events().cboAddress_KeyPress(KeyAscii);
        EXPECT_EQ(KeyAscii, key) << "the key code is left unchanged";
    }

    // Each character goes into the box after its key press, as in a real combo box.
    void type(const std::string& text) {
        for (char c : text) {
            pressKey(static_cast<unsigned char>(c));
            toolkit.cboAddress().shownText += c;
        }
    }

    void enter(const std::string& address) {
        toolkit.cboAddress().shownText.clear();
        type(address);
        pressKey(keyEnter);
    }

    void reportComplete(const std::string& name, const std::string& url) {
        auto& browser = toolkit.WebBrowser1();
        browser.locationName = name;
        browser.locationURL = url;
        events().WebBrowser1_NavigateComplete2(browser, url);
    }

    // A click selects the node and raises NodeClick with it.
    void click(const std::string& key) {
        toolkit.TreeView1().select(key);
        events().TreeView1_NodeClick(toolkit.TreeView1().node(key));
    }

    std::vector<std::string> history() const { return toolkit.cboAddress().entries; }

    void TearDown() override {
        if (!form) return;
        const auto& entries = toolkit.cboAddress().entries;
        EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), entries.size())
            << "the address list holds two equal entries";
        std::set<std::string> keys;
        for (const auto& node : toolkit.TreeView1().nodes)
            EXPECT_TRUE(keys.insert(node.key).second) << "key twice in the tree: " << node.key;
    }

    fake::Toolkit toolkit;
    std::unique_ptr<Form1> form;
};
