/*
 * Form1's constructor calls createControls, which builds the controls, notes raw pointers to the
 * ones a benchmark drives and hands their ownership to Form1. The benchmark then raises events
 * through those pointers as GTK would, and calls drainEvents to let the main loop catch up.
 * initGtk has to run before a window is made. One drive table, made with the toolkit, serves the
 * drive lister, the folder lister and the file system objects.
 */
#include "bench/bench_toolkit.h"

#include "platform/gtk/dir_lister.h"
#include "platform/gtk/drive_lister.h"
#include "platform/gtk/file_system_object.h"
#include "platform/gtk/gtk_combo_box.h"
#include "platform/gtk/image_list.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" GResource* b_get_resource(void);

namespace bench {

namespace {

// The page area without an engine: it only keeps what it is told.
class StandInBrowser final : public platform::Browser {
public:
    // Form_Resize sets left and width but does not read them back from the page area, so they are
    // dropped; it does read top and height, so those are kept.
    void setLeft(platform::Units) override {}
    void setWidth(platform::Units) override {}
    platform::Units top() const override { return top_; }
    void setTop(platform::Units top) override { top_ = top; }
    platform::Units height() const override { return height_; }
    void setHeight(platform::Units height) override { height_ = height; }
    void Navigate(const std::string& address) override { location = address; }
    std::string LocationName() const override { return location; }
    std::string LocationURL() const override { return location; }
    void SetFocus() override {}

private:
    platform::Units top_ = 0, height_ = 0;
    std::string location;
};

// The address box as a plain list of strings.
class InMemoryComboBox final : public platform::ComboBox {
public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    int listCount() const override { return static_cast<int>(entries.size()); }
    // A negative index turns into a huge one, so at() throws std::out_of_range for it too.
    std::string list(int index) const override { return entries.at(static_cast<std::size_t>(index)); }
    void addItem(const std::string& entry) override { entries.push_back(entry); }
    platform::Units left() const override { return 0; }
    void setLeft(platform::Units) override {}
    void setTop(platform::Units) override {}
    void setWidth(platform::Units) override {}
    // With no height, Form_Load puts both panes at top 0.
    platform::Units height() const override { return 0; }

private:
    std::string text_;
    std::vector<std::string> entries;
};

std::unique_ptr<platform::ComboBox> makeAddressBox(AddressBox kind,
                                                   platform::gtk::ControlArea& area,
                                                   platform::Events& events) {
    if (kind == AddressBox::InMemory) return std::make_unique<InMemoryComboBox>();
    return std::make_unique<platform::gtk::ComboBox>(area, events);
}

}  // namespace

Toolkit::Toolkit(AddressBox addressBox)
    : kind(addressBox), drives(std::make_shared<const platform::gtk::DriveTable>()) {}

platform::Controls Toolkit::createControls(const platform::FormDesign& design,
                                           platform::Events& events) {
    platform::Controls controls;
    auto window = std::make_unique<platform::gtk::Window>(design, events);
    platform::gtk::ControlArea& area = window->area();
    auto combo = makeAddressBox(kind, area, events);
    auto images = std::make_unique<platform::gtk::ImageList>(design.pictureResources);
    auto tree = std::make_unique<platform::gtk::TreeView>(area, *images, events);

    // Taken before the moves, which empty the local pointers; the objects themselves stay in
    // place, so these addresses hold while Form1 lives.
    target = &events;
    form = window.get();
    folders = tree.get();
    address = combo.get();
    controls.window = std::move(window);
    controls.mnuTree = std::make_unique<platform::gtk::MenuItem>(design.menuCaption);
    controls.cboAddress = std::move(combo);
    controls.WebBrowser1 = std::make_unique<StandInBrowser>();
    controls.ImageList1 = std::move(images);
    controls.TreeView1 = std::move(tree);
    controls.Drive1 = std::make_unique<platform::gtk::DriveLister>(drives);
    controls.Dir1 = std::make_unique<platform::gtk::DirLister>(drives);
    return controls;
}

std::unique_ptr<platform::FileSystemObject> Toolkit::createFileSystemObject() {
    return std::make_unique<platform::gtk::FileSystemObject>(drives);
}

void Toolkit::messageBox(const std::string& prompt, platform::MessageBoxButtons,
                         const std::string&) {
    // Printed instead of shown, so that no dialog waits for an answer in the middle of a run.
    std::fprintf(stderr, "message box: %s\n", prompt.c_str());
}

std::string Toolkit::programFolder() const { return "/"; }

void initGtk(int& argc, char**& argv) {
    // Unlike gtk_init, this returns false when there is no display, which leaves room for the
    // message.
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "no display: run this through its script in bench/\n");
        std::exit(1);
    }
    // GTK was started through its C interface, so gtkmm's own type and wrapper tables still need
    // setting up.
    Gtk::Main::init_gtkmm_internals();
    GResource* bundle = b_get_resource();
    // The icon's path stands for the whole bundle: if it is found, the bundle is already
    // registered.
    if (!g_resources_get_info("/b/window-icon.xpm", G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr,
                              nullptr, nullptr))
        g_resources_register(bundle);
}

// FALSE keeps an iteration from waiting for new events; work that keeps queueing more work would
// keep the loop going.
void drainEvents() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

}  // namespace bench
