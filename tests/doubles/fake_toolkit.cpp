/*
 * Makes the in-memory controls and file-system objects that tests use in place of the real
 * toolkit. createControls gives the caller the owning pointers and keeps raw pointers to the same
 * objects, so a test can look at what the program under test is working with. The file-system
 * object refers back to the toolkit's machine and counter and must not outlive the toolkit.
 * Message boxes are recorded and return at once, without waiting for an answer.
 */
#include "tests/doubles/fake_toolkit.h"

#include "platform/error.h"

namespace fake {

namespace {

class Drive final : public platform::Drive {
public:
    // Holds the readiness found by GetDrive; a later change to the machine does not reach a drive
    // already handed out.
    explicit Drive(bool ready) : ready(ready) {}
    bool IsReady() const override { return ready; }

private:
    bool ready;
};

class FileSystemObject final : public platform::FileSystemObject {
public:
    // Counts itself in and, in the destructor, out of the toolkit's counter, so a test can tell
    // whether the object has been released.
    FileSystemObject(const Machine& machine, int& alive) : machine(machine), alive(alive) {
        ++alive;
    }
    ~FileSystemObject() override { --alive; }
    // A copy would be counted out without having been counted in.
    FileSystemObject(const FileSystemObject&) = delete;
    FileSystemObject& operator=(const FileSystemObject&) = delete;

    std::unique_ptr<platform::Drive> GetDrive(const std::string& name) override {
        const DriveInfo* drive = machine.drive(name);
        // A drive that is known but not ready does not throw; it is returned and answers false.
        if (!drive || !drive->known) throw platform::Error("Device unavailable: " + name);
        return std::make_unique<Drive>(drive->ready);
    }

private:
    const Machine& machine;
    int& alive;
};

template <typename Fake>
Fake* keep(std::unique_ptr<Fake> made, auto& slot) {
    // Read before the move, which leaves `made` empty.
    Fake* kept = made.get();
    slot = std::move(made);
    return kept;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const MessageBoxShown& box) {
    return out << "{\"" << box.prompt << "\", buttons " << static_cast<int>(box.buttons)
               << ", \"" << box.title << "\"}";
}

platform::Controls Toolkit::createControls(const platform::FormDesign& design,
                                           platform::Events& events) {
    target = &events;
    madeDesign = design;
    platform::Controls controls;
    made.window = keep(std::make_unique<fake::Window>(design), controls.window);
    made.mnuTree = keep(std::make_unique<fake::MenuItem>(design.menuCaption), controls.mnuTree);
    made.cboAddress = keep(std::make_unique<fake::ComboBox>(), controls.cboAddress);
    made.WebBrowser1 =
        keep(std::make_unique<fake::Browser>(design.browserHeight, &focus), controls.WebBrowser1);
    made.ImageList1 =
        keep(std::make_unique<fake::ImageList>(design.pictureResources), controls.ImageList1);
    made.TreeView1 = keep(std::make_unique<fake::Tree>(design.treeHeight, design.treeVisible),
                          controls.TreeView1);
    controls.Drive1 = std::make_unique<fake::DriveLister>(machine);
    made.Dir1 = keep(std::make_unique<fake::DirLister>(machine, dirStartFolder), controls.Dir1);
    return controls;
}

std::unique_ptr<platform::FileSystemObject> Toolkit::createFileSystemObject() {
    // Thrown before the count goes up, so fileSystemObjectsMade holds successes only.
    if (failFileSystemObject) throw platform::Error("Cannot create the file-system object");
    ++fileSystemObjectsMade;
    return std::make_unique<FileSystemObject>(machine, fileSystemObjectsAlive);
}

void Toolkit::messageBox(const std::string& prompt, platform::MessageBoxButtons buttons,
                         const std::string& title) {
    messageBoxes.push_back({prompt, buttons, title});
}

platform::Events& Toolkit::events() const {
    // The target is set by createControls, so a test must have the window made before it raises
    // events.
    if (!target) throw platform::Error("No window has been made");
    return *target;
}

}  // namespace fake
