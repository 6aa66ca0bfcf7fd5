#pragma once

#include "platform/gtk/drive_table.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/tree_view.h"
#include "platform/toolkit.h"

#include <memory>
#include <string>

namespace bench {

// Which address box the window gets: the real one; the real one with its drop-down
// drawn as a list instead of a menu (the menu keeps a row reference per entry, which
// GTK updates on every insertion); a plain list of strings.
enum class AddressBox { Gtk, InMemory };

// Makes Form1's window with the real GTK window, address box (or an in-memory list),
// tree and listers; the page area is a stand-in, since no benchmark here measures the
// engine. Keeps what a benchmark needs to reach: the event target and the controls.
class Toolkit final : public platform::Toolkit {
public:
    explicit Toolkit(AddressBox addressBox);

    platform::Controls createControls(const platform::FormDesign& design,
                                      platform::Events& events) override;
    std::unique_ptr<platform::FileSystemObject> createFileSystemObject() override;
    void messageBox(const std::string& prompt, platform::MessageBoxButtons buttons,
                    const std::string& title) override;
    std::string programFolder() const override;

    // Valid once Form1 has been made, as long as it lives.
    platform::Events& events() const { return *target; }
    platform::gtk::Window& window() const { return *form; }
    platform::Tree& tree() const { return *folders; }
    platform::ComboBox& addressBox() const { return *address; }

private:
    AddressBox kind;
    std::shared_ptr<const platform::gtk::DriveTable> drives;
    platform::Events* target = nullptr;
    platform::gtk::Window* form = nullptr;
    platform::Tree* folders = nullptr;
    platform::ComboBox* address = nullptr;
};

// Sets GTK up on the display in $DISPLAY; exits with a message when there is none.
void initGtk(int& argc, char**& argv);

// Runs the main loop until it has nothing left to do.
void drainEvents();

}  // namespace bench
