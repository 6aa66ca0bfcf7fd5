#pragma once

#include "platform/toolkit.h"
#include "tests/doubles/fake_controls.h"
#include "tests/doubles/fake_machine.h"

#include <optional>
#include <string>
#include <vector>

namespace fake {

struct MessageBoxShown {
    std::string prompt;
    platform::MessageBoxButtons buttons;
    std::string title;
    bool operator==(const MessageBoxShown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MessageBoxShown& box);

// The toolkit in memory: makes fake controls over `machine`, keeps the event target so
// a test can raise events as the user would, and records what the user would see.
// The controls belong to the window; the accessors stay valid while it lives.
class Toolkit final : public platform::Toolkit {
public:
    platform::Controls createControls(const platform::FormDesign& design,
                                      platform::Events& events) override;
    std::unique_ptr<platform::FileSystemObject> createFileSystemObject() override;
    void messageBox(const std::string& prompt, platform::MessageBoxButtons buttons,
                    const std::string& title) override;
    std::string programFolder() const override { return folderOfProgram; }

    platform::Events& events() const;
    const platform::FormDesign& design() const { return *madeDesign; }
    fake::Window& window() const { return *made.window; }
    fake::MenuItem& mnuTree() const { return *made.mnuTree; }
    fake::ComboBox& cboAddress() const { return *made.cboAddress; }
    fake::Browser& WebBrowser1() const { return *made.WebBrowser1; }
    fake::ImageList& ImageList1() const { return *made.ImageList1; }
    fake::Tree& TreeView1() const { return *made.TreeView1; }
    fake::DirLister& Dir1() const { return *made.Dir1; }

    // Set before the window is made.
    Machine machine;
    std::string folderOfProgram = "/opt/b";
    std::string dirStartFolder = "/";  // where Dir1 stands when it is made
    bool failFileSystemObject = false;

    // Recorded.
    Focus focus = Focus::AddressBox;
    std::vector<MessageBoxShown> messageBoxes;
    int fileSystemObjectsMade = 0;
    int fileSystemObjectsAlive = 0;

private:
    struct Made {
        fake::Window* window = nullptr;
        fake::MenuItem* mnuTree = nullptr;
        fake::ComboBox* cboAddress = nullptr;
        fake::Browser* WebBrowser1 = nullptr;
        fake::ImageList* ImageList1 = nullptr;
        fake::Tree* TreeView1 = nullptr;
        fake::DirLister* Dir1 = nullptr;
    };

    platform::Events* target = nullptr;
    std::optional<platform::FormDesign> madeDesign;
    Made made;
};

}  // namespace fake
