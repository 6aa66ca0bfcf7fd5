#pragma once

#include "platform/tree.h"

#include <string>

namespace platform {

class Browser;

// The event procedures of the window. The toolkit raises every event of every control
// by calling one of these, one at a time, on the window's thread.
class Events {
public:
    virtual ~Events() = default;

    // Once, after the controls exist and before the window is first shown.
    virtual void Form_Load() = 0;
    // At the first sizing and at every later change of the inner size.
    virtual void Form_Resize() = 0;
    virtual void mnuTree_Click() = 0;
    // For each character typed into the address box; KeyAscii is its code, 13 for Enter.
    virtual void cboAddress_KeyPress(int& KeyAscii) = 0;
    virtual void WebBrowser1_NavigateComplete2(Browser& pDisp, const std::string& URL) = 0;
    virtual void WebBrowser1_StatusTextChange(const std::string& Text) = 0;
    virtual void TreeView1_NodeClick(const Node& Node) = 0;
    virtual void TreeView1_DblClick() = 0;
};

}  // namespace platform
