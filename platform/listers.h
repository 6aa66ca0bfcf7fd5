#pragma once

#include <string>

namespace platform {

// Lists the machine's drives; each entry begins with the drive's letter and a colon.
// Never shown.
class DriveLister {
public:
    virtual ~DriveLister() = default;

    virtual int listCount() const = 0;
    virtual std::string list(int index) const = 0;
};

// Lists the subfolders of one folder as full paths. Never shown.
class DirLister {
public:
    virtual ~DirLister() = default;

    // The full path of the folder the lister stands on.
    virtual std::string path() const = 0;
    // Switches to that folder and lists it; fails, keeping the old folder and listing,
    // when the folder cannot be opened.
    virtual void setPath(const std::string& path) = 0;

    virtual int listCount() const = 0;
    virtual std::string list(int index) const = 0;
};

}  // namespace platform
