#pragma once

#include "platform/gtk/gobject_ptr.h"

#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

namespace platform::gtk {

// Asks where to save a download, offering `suggestedName`; no answer means the user
// cancelled.
using SaveDialog = std::function<std::optional<std::string>(const std::string& suggestedName)>;

// The save dialog of the toolkit, over the window that holds `owner`.
SaveDialog fileChooserSaveDialog(Gtk::Widget& owner);

// Saves what the engine downloads to the file the user picks. The data is written under
// a temporary name beside that file and renamed when complete, so that a broken transfer
// never leaves a partial file under the chosen name. Progress, the end and failures are
// reported as status text.
class Downloads {
public:
    using Status = std::function<void(const std::string& text)>;

    Downloads(WebKitWebContext* context, SaveDialog askDestination, Status status);
    ~Downloads();

private:
    class Transfer;

    void start(WebKitDownload* download);

    SaveDialog askDestination;
    Status status;
    std::list<std::unique_ptr<Transfer>> transfers;
    SignalConnection started;
};

}  // namespace platform::gtk
