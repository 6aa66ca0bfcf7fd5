/*
 * Enter in the address box starts loading the typed text, adds it to the drop-down list unless an
 * identical entry exists, and moves the keyboard focus into the page.
 */
#include "app/form1.h"

namespace {
constexpr int keyEnter = 13;
}

void Form1::navigateAddress() {
    Address = cboAddress->text();
    WebBrowser1->Navigate(Address);
}

void Form1::addHistory() {
    Address = cboAddress->text();
    for (int i = 0; i < cboAddress->listCount(); ++i) {
        if (Address == cboAddress->list(i)) return;
    }
    cboAddress->addItem(Address);
}

void Form1::cboAddress_KeyPress(int& KeyAscii) {
    if (KeyAscii != keyEnter) return;
    navigateAddress();
    addHistory();
    WebBrowser1->SetFocus();
}
