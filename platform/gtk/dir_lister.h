#pragma once

#include "platform/gtk/drive_table.h"
#include "platform/listers.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::gtk {

// Lists the subfolders of one folder as full paths, sorted by name without regard to
// case, hidden ones left out. Accepts absolute paths, drive names ("d:", "d:/") and
// whole drive entries ("d: [/home]").
class DirLister final : public platform::DirLister {
public:
    // Stands on the working folder, or on "/" when that cannot be listed.
    explicit DirLister(std::shared_ptr<const DriveTable> table);

    std::string path() const override;
    void setPath(const std::string& path) override;
    int listCount() const override;
    std::string list(int index) const override;

private:
    // The folder a path text names; fails for text that names none.
    std::string folderOf(const std::string& text) const;
    std::string driveFolder(const std::string& text) const;

    std::shared_ptr<const DriveTable> table;
    std::string folder;
    std::vector<std::string> subfolders;
};

}  // namespace platform::gtk
