#include "platform/gtk/file_system_object.h"

#include "platform/error.h"

namespace platform::gtk {

namespace {

class TableDrive final : public platform::Drive {
public:
    TableDrive(std::shared_ptr<const DriveTable> table, DriveEntry entry)
        : table(std::move(table)), entry(std::move(entry)) {}

    // Asked at the moment it is read: the medium may have gone since GetDrive.
    bool IsReady() const override { return table->isReady(entry); }

private:
    std::shared_ptr<const DriveTable> table;
    DriveEntry entry;
};

}  // namespace

FileSystemObject::FileSystemObject(std::shared_ptr<const DriveTable> table)
    : table(std::move(table)) {}

std::unique_ptr<platform::Drive> FileSystemObject::GetDrive(const std::string& name) {
    auto entry = table->find(name);
    if (!entry) throw Error("No such drive: " + name);
    return std::make_unique<TableDrive>(table, std::move(*entry));
}

}  // namespace platform::gtk
