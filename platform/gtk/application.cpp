#include "platform/gtk/application.h"

#include "platform/error.h"
#include "platform/gtk/dir_lister.h"
#include "platform/gtk/dispatcher.h"
#include "platform/gtk/display_text.h"
#include "platform/gtk/drive_lister.h"
#include "platform/gtk/file_system_object.h"
#include "platform/gtk/gtk_combo_box.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/image_list.h"
#include "platform/gtk/tree_view.h"
#include "platform/gtk/web_browser.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/messagedialog.h>

#include <filesystem>
#include <system_error>

extern "C" GResource* b_get_resource(void);

namespace platform::gtk {

namespace {

void registerResources() {
    // Naming the bundle keeps it in the program; it registers itself as the program
    // loads where the compiler supports that.
    GResource* bundle = b_get_resource();
    if (!g_resources_get_info("/b/window-icon.xpm", G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr,
                              nullptr, nullptr))
        g_resources_register(bundle);
}

}  // namespace

Application::Application(int& argc, char**& argv, MountSources mountSources)
    : mountSources(std::move(mountSources)) {
    if (!gtk_init_check(&argc, &argv)) {
        // The name GTK tried, for the message only.
        const char* display = gdk_get_display_arg_name();
        if (!display) display = g_getenv("DISPLAY");
        std::string message = "cannot open display";
        if (display) message += std::string(" ") + display;
        throw platform::Error(message);
    }
    Gtk::Main::init_gtkmm_internals();
    registerResources();
}

Application::~Application() = default;

platform::Controls Application::createControls(const platform::FormDesign& design,
                                               platform::Events& events) {
    if (window) throw platform::Error("The window has already been created");

    platform::Controls controls;
    auto form = std::make_unique<Window>(design, events);
    ControlArea& area = form->area();
    // Made in the tab order: the area hands the focus on in the order it got them.
    auto address = std::make_unique<ComboBox>(area, events);
    auto browser = std::make_unique<WebBrowser>(area, events);
    auto images = std::make_unique<ImageList>(design.pictureResources);
    auto tree = std::make_unique<TreeView>(area, *images, events);
    browser->setHeight(design.browserHeight);
    tree->setHeight(design.treeHeight);
    tree->setVisible(design.treeVisible);

    firstFocus = address->widget().get_entry();
    keys = std::make_unique<BrowserKeys>(form->widget(), *browser, *address);
    window = form.get();
    this->events = &events;
    controls.window = std::move(form);
    controls.mnuTree = std::make_unique<MenuItem>(design.menuCaption);
    controls.cboAddress = std::move(address);
    controls.WebBrowser1 = std::move(browser);
    controls.ImageList1 = std::move(images);
    controls.TreeView1 = std::move(tree);
    controls.Drive1 = std::make_unique<DriveLister>(driveTable());
    controls.Dir1 = std::make_unique<DirLister>(driveTable());
    return controls;
}

std::unique_ptr<platform::FileSystemObject> Application::createFileSystemObject() {
    return std::make_unique<FileSystemObject>(driveTable());
}

// Read once, so that the listers and every drive query agree on the letters.
const std::shared_ptr<const DriveTable>& Application::driveTable() {
    if (!drives) drives = std::make_shared<const DriveTable>(mountSources);
    return drives;
}

void Application::messageBox(const std::string& prompt, platform::MessageBoxButtons,
                             const std::string& title) {
    // OkOnly is the one kind of box there is: an OK button and no icon.
    Gtk::MessageDialog box(displayText(prompt), false, Gtk::MESSAGE_OTHER, Gtk::BUTTONS_OK,
                           true);
    if (window) box.set_transient_for(window->widget());
    box.set_title(displayText(title));
    box.run();
}

std::string Application::programFolder() const {
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure)
        throw platform::Error("Cannot find the program's folder: " + failure.message());
    return program.parent_path().string();
}

int Application::run() {
    if (!window) throw platform::Error("There is no window to show");
    Gtk::Window& top = window->widget();
    dispatch("Form_Load", [this] { events->Form_Load(); });
    sigc::connection closing = top.signal_delete_event().connect([&top](GdkEventAny*) {
        top.hide();
        return true;
    });
    sigc::connection closed = top.signal_hide().connect([] { gtk_main_quit(); });
    firstFocus->grab_focus();
    // Each control shows or hides its own widget; the window shows only itself.
    top.show();
    gtk_main();
    closing.disconnect();
    closed.disconnect();
    return 0;
}

}  // namespace platform::gtk
