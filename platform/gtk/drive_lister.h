#pragma once

#include "platform/gtk/drive_table.h"
#include "platform/listers.h"

#include <memory>

namespace platform::gtk {

// Entries read "c: [/]": the drive's name, a blank, the mount point in brackets.
class DriveLister final : public platform::DriveLister {
public:
    explicit DriveLister(std::shared_ptr<const DriveTable> table);

    int listCount() const override;
    std::string list(int index) const override;

private:
    std::shared_ptr<const DriveTable> table;
};

}  // namespace platform::gtk
