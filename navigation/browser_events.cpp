#include "app/form1.h"

// Both read the location of the whole page, not the event's arguments, so an event of
// one frame still names the page.

void Form1::WebBrowser1_NavigateComplete2(platform::Browser& /*pDisp*/, const std::string& /*URL*/) {
    window->setTitle(WebBrowser1->LocationName());
    cboAddress->setText(WebBrowser1->LocationURL());
    addHistory();
}

void Form1::WebBrowser1_StatusTextChange(const std::string& Text) {
    window->setTitle(WebBrowser1->LocationName() + "  " + Text);
}
