/*
 * Puts a recorder between the real GTK controls and the window's event procedures, so that a test
 * can drive the program as it stands and still see what was raised. createControls keeps the
 * window's own event object as the recorder's target and builds the controls with the recorder in
 * its place. An event then goes from the control to the recorder and on to the window. The
 * pointers to the concrete controls are filled by the same call, so it must come before a test
 * uses them.
 */
#pragma once

#include "platform/gtk/application.h"
#include "platform/gtk/gtk_combo_box.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/tree_view.h"
#include "platform/gtk/web_browser.h"
#include "platform/toolkit.h"

#include <memory>
#include <string>
#include <vector>

namespace gui_test {

// Hands every event on to the window's own procedures and records what it saw.
class RecordingEvents final : public platform::Events {
public:
    void Form_Load() override { form->Form_Load(); }
    void Form_Resize() override { form->Form_Resize(); }
    void mnuTree_Click() override { form->mnuTree_Click(); }
    void cboAddress_KeyPress(int& KeyAscii) override {
        // Noted before the call, since the procedure takes the key by reference and may change it:
        // the list holds what the control sent.
        keys.push_back(KeyAscii);
        form->cboAddress_KeyPress(KeyAscii);
    }
    void WebBrowser1_NavigateComplete2(platform::Browser& pDisp, const std::string& URL) override {
        completions.push_back(URL);
        form->WebBrowser1_NavigateComplete2(pDisp, URL);
    }
    void WebBrowser1_StatusTextChange(const std::string& Text) override {
        form->WebBrowser1_StatusTextChange(Text);
    }
    void TreeView1_NodeClick(const platform::Node& Node) override {
        form->TreeView1_NodeClick(Node);
    }
    void TreeView1_DblClick() override { form->TreeView1_DblClick(); }

    // Must be set before the first event, since each procedure calls through it unchecked.
    platform::Events* form = nullptr;
    std::vector<int> keys;
    std::vector<std::string> completions;
};

// The real toolkit, with the recorder between the controls and the window.
class RecordingToolkit final : public platform::Toolkit {
public:
    explicit RecordingToolkit(platform::gtk::Application& application)
        : application(application) {}

    platform::Controls createControls(const platform::FormDesign& design,
                                      platform::Events& form) override {
        // Set ahead of the controls, so an event raised while they are built already finds its
        // target.
        events.form = &form;
        platform::Controls controls = application.createControls(design, events);
        // These pointers own nothing and hold only while the caller keeps the returned controls; a
        // control of another type gives null.
        window = dynamic_cast<platform::gtk::Window*>(controls.window.get());
        address = dynamic_cast<platform::gtk::ComboBox*>(controls.cboAddress.get());
        browser = dynamic_cast<platform::gtk::WebBrowser*>(controls.WebBrowser1.get());
        tree = dynamic_cast<platform::gtk::TreeView*>(controls.TreeView1.get());
        return controls;
    }
    std::unique_ptr<platform::FileSystemObject> createFileSystemObject() override {
        return application.createFileSystemObject();
    }
    void messageBox(const std::string& prompt, platform::MessageBoxButtons buttons,
                    const std::string& title) override {
        application.messageBox(prompt, buttons, title);
    }
    std::string programFolder() const override { return application.programFolder(); }

    platform::gtk::Application& application;
    RecordingEvents events;
    platform::gtk::Window* window = nullptr;
    platform::gtk::ComboBox* address = nullptr;
    platform::gtk::WebBrowser* browser = nullptr;
    platform::gtk::TreeView* tree = nullptr;
};

}  // namespace gui_test
