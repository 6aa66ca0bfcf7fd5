/*
 * Presents the shared drive table as a zero-based list of entry texts; an index below 0 or not
 * below the count throws Error.
 */
#include "platform/gtk/drive_lister.h"

#include "platform/error.h"

namespace platform::gtk {

DriveLister::DriveLister(std::shared_ptr<const DriveTable> table) : table(std::move(table)) {}

int DriveLister::listCount() const { return static_cast<int>(table->drives().size()); }

std::string DriveLister::list(int index) const {
    if (index < 0 || index >= listCount())
        throw Error("No drive at position " + std::to_string(index));
    return driveEntryText(table->drives()[static_cast<std::size_t>(index)]);
}

}  // namespace platform::gtk
