#pragma once

#include <memory>
#include <string>

namespace platform {

class Drive {
public:
    virtual ~Drive() = default;

    // True when the drive can be read now (for a removable drive: a medium is in it).
    virtual bool IsReady() const = 0;
};

// Answers questions about drives by name. Made for one query and dropped after it.
class FileSystemObject {
public:
    virtual ~FileSystemObject() = default;

    // Fails for a name that is no drive.
    virtual std::unique_ptr<Drive> GetDrive(const std::string& name) = 0;
};

}  // namespace platform
