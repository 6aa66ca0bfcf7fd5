/*
 * Places both panes below the address box, then opens the program's folder and fills the tree with
 * drives.
 */
#include "app/form1.h"

void Form1::Form_Load() {
    cboAddress->setLeft(0);
    cboAddress->setTop(0);
    WebBrowser1->setLeft(0);
    WebBrowser1->setTop(cboAddress->height());
    TreeView1->setLeft(0);
    TreeView1->setTop(cboAddress->height());
    TreeView1->setVisible(false);
    cboAddress->setText(toolkit.programFolder());
    navigateAddress();
    addHistory();
    loadDrives();
}
