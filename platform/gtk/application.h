#pragma once

#include "platform/gtk/browser_keys.h"
#include "platform/gtk/drive_table.h"
#include "platform/toolkit.h"

#include <gtkmm/widget.h>

#include <memory>

namespace platform::gtk {

class Window;

// The toolkit on GTK: sets GTK up, makes the window and its controls, and runs the
// window until it is closed.
class Application final : public platform::Toolkit {
public:
    // Fails with platform::Error when there is no display.
    Application(int& argc, char**& argv, MountSources mountSources = {});
    ~Application() override;

    platform::Controls createControls(const platform::FormDesign& design,
                                      platform::Events& events) override;
    std::unique_ptr<platform::FileSystemObject> createFileSystemObject() override;
    void messageBox(const std::string& prompt, platform::MessageBoxButtons buttons,
                    const std::string& title) override;
    std::string programFolder() const override;

    // Raises Load, shows the window and handles its events until it is closed.
    int run();

private:
    const std::shared_ptr<const DriveTable>& driveTable();

    MountSources mountSources;
    std::shared_ptr<const DriveTable> drives;
    // Both belong to the window's owner (Form1), which outlives run().
    Window* window = nullptr;
    platform::Events* events = nullptr;
    Gtk::Widget* firstFocus = nullptr;
    // Acts on the window's controls; its connection ends with the window.
    std::unique_ptr<BrowserKeys> keys;
};

}  // namespace platform::gtk
