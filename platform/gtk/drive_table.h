#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::gtk {

// Where the mount table and fstab are read from; tests give fixture files.
struct MountSources {
    std::string mountInfo = "/proc/self/mountinfo";
    std::string fstab = "/etc/fstab";
};

// A drive of this machine: a letter for a mount point a user would see.
struct DriveEntry {
    char letter;             // 'c' for "/", then 'd', 'e', ...
    std::string mountPoint;  // bytes as the system spells them
};

// An absolute path with repeated separators collapsed and no trailing one except for
// the root. Symbolic links stay as written: the path is the user's, not the target's.
std::string tidyPath(const std::string& path);

// The drive's name, "d:".
std::string driveName(const DriveEntry& drive);
// The drive as the drive lister shows it, "d: [/home]".
std::string driveEntryText(const DriveEntry& drive);

// The drives, lettered once when the table is made, so that every lister and query
// agrees on what "d:" means for the whole run.
class DriveTable {
public:
    // Fails with platform::Error when the mount table cannot be read.
    explicit DriveTable(MountSources sources = {});

    const std::vector<DriveEntry>& drives() const;
    // The drive with this name ("d:"), if any.
    std::optional<DriveEntry> find(const std::string& name) const;
    // Whether the drive's file system is mounted now and its root can be listed.
    bool isReady(const DriveEntry& drive) const;

private:
    bool isMounted(const std::string& mountPoint) const;

    MountSources sources;
    std::vector<DriveEntry> entries;
};

}  // namespace platform::gtk
