/*
 * Looks drives up by name in a shared table; the caller owns the returned drive, and an unknown
 * name throws Error.
 */
#pragma once

#include "platform/drive_query.h"
#include "platform/gtk/drive_table.h"

#include <memory>

namespace platform::gtk {

class FileSystemObject final : public platform::FileSystemObject {
public:
    explicit FileSystemObject(std::shared_ptr<const DriveTable> table);

    std::unique_ptr<platform::Drive> GetDrive(const std::string& name) override;

private:
    std::shared_ptr<const DriveTable> table;
};

}  // namespace platform::gtk
