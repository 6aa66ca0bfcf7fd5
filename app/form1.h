#pragma once

#include "platform/toolkit.h"

#include <memory>
#include <string>

// The browser's one window. It owns every control; the toolkit delivers each event of
// them by calling the matching event procedure below.
class Form1 final : private platform::Events {
public:
    explicit Form1(platform::Toolkit& toolkit);

    // Whether the drive behind entry `index` of Drive1 can be read now.
    bool drvAvailable(int index);

private:
    Form1(platform::Toolkit& toolkit, platform::Controls controls);

    void Form_Load() override;
    void Form_Resize() override;
    void mnuTree_Click() override;
    void cboAddress_KeyPress(int& KeyAscii) override;
    void WebBrowser1_NavigateComplete2(platform::Browser& pDisp, const std::string& URL) override;
    void WebBrowser1_StatusTextChange(const std::string& Text) override;
    void TreeView1_NodeClick(const platform::Node& Node) override;
    void TreeView1_DblClick() override;

    void navigateAddress();
    void addHistory();
    void loadDrives();

    platform::Toolkit& toolkit;

    // Declared first so that it outlives the controls placed in it.
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::MenuItem> mnuTree;
    std::unique_ptr<platform::ComboBox> cboAddress;
    std::unique_ptr<platform::Browser> WebBrowser1;
    std::unique_ptr<platform::ImageList> ImageList1;
    std::unique_ptr<platform::Tree> TreeView1;
    std::unique_ptr<platform::DriveLister> Drive1;
    std::unique_ptr<platform::DirLister> Dir1;

    // The address last taken from the address box.
    std::string Address;
};
