#include "app/form1.h"

void Form1::Form_Resize() {
    const platform::Units W = window->innerWidth();
    const platform::Units H = window->innerHeight();

    cboAddress->setWidth(W - cboAddress->left());
    // A pane already reaching H keeps its height: a window shrunk by more than the
    // address box's height cuts the panes off until a later resize refits them.
    if (WebBrowser1->height() < H) WebBrowser1->setHeight(H - WebBrowser1->top());
    if (TreeView1->height() < H) TreeView1->setHeight(H - TreeView1->top());
    TreeView1->setWidth(W / 4);
    if (TreeView1->visible()) {
        WebBrowser1->setLeft(TreeView1->width());
        if (TreeView1->width() < W) WebBrowser1->setWidth(W - TreeView1->width());
    } else {
        WebBrowser1->setLeft(0);
        WebBrowser1->setWidth(W);
    }
}

void Form1::mnuTree_Click() {
    TreeView1->setVisible(!TreeView1->visible());
    Form_Resize();
}
