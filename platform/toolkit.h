#pragma once

#include "platform/browser.h"
#include "platform/combo_box.h"
#include "platform/drive_query.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/image_list.h"
#include "platform/listers.h"
#include "platform/menu_item.h"
#include "platform/tree.h"
#include "platform/window.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// What is settled about the window and its controls before start-up.
struct FormDesign {
    std::string title;
    Units innerWidth = 0;   // when the window is first shown
    Units innerHeight = 0;
    std::string iconResource;          // resource path of the window icon
    std::string menuCaption;           // "&" marks the access key
    Units browserHeight = 0;
    Units treeHeight = 0;
    bool treeVisible = true;
    std::vector<std::string> pictureResources;  // the image list, numbered from 1
};

// The window and its controls. Tab order: address box, browser, tree; the address box
// has the focus when the window is first shown.
struct Controls {
    std::unique_ptr<Window> window;
    std::unique_ptr<MenuItem> mnuTree;
    std::unique_ptr<ComboBox> cboAddress;
    std::unique_ptr<Browser> WebBrowser1;
    std::unique_ptr<ImageList> ImageList1;
    std::unique_ptr<Tree> TreeView1;  // takes its pictures from ImageList1
    std::unique_ptr<DriveLister> Drive1;
    std::unique_ptr<DirLister> Dir1;
};

enum class MessageBoxButtons { OkOnly = 0 };  // an OK button and no icon

// Makes the controls and offers the few facilities that are not controls.
class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Every event of the controls is raised on `events`. Fails when a control cannot
    // be created (no browser component, for example).
    virtual Controls createControls(const FormDesign& design, Events& events) = 0;

    virtual std::unique_ptr<FileSystemObject> createFileSystemObject() = 0;

    // Modal; returns when the user closes it.
    virtual void messageBox(const std::string& prompt, MessageBoxButtons buttons,
                            const std::string& title) = 0;

    // The full path of the folder that holds the program's executable.
    virtual std::string programFolder() const = 0;
};

}  // namespace platform
