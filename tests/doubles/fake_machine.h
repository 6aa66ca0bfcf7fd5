#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fake {

struct DriveInfo {
    std::string name;        // "c:"
    std::string mountPoint;  // "/"
    bool ready = true;
    std::string entry;       // as the drive lister shows it
    bool known = true;       // false: the drive query refuses the name
};

// The drives and folders the doubles list. Folders are full paths; each folder keeps
// its subfolders in the order they were made, so a test controls the listing order and
// sees whether the window sorts anything.
class Machine {
public:
    Machine();

    // `entry` defaults to "c: [/]", the form the real drive lister shows.
    void addDrive(std::string name, std::string mountPoint, bool ready = true,
                  std::string entry = {});
    const std::vector<DriveInfo>& drives() const { return driveList; }
    DriveInfo* drive(const std::string& name);
    const DriveInfo* drive(const std::string& name) const;

    // Makes the folder and any missing parent; `position` places it among its
    // siblings (appended when left out).
    void addFolder(const std::string& path, std::optional<int> position = std::nullopt);
    // Removes the folder with everything below it.
    void removeFolder(const std::string& path);
    bool exists(const std::string& path) const;
    std::vector<std::string> subfolders(const std::string& path) const;

    // What the directory lister makes of a path it is given: an absolute path, a drive
    // name ("d:", "d:/") or a whole drive entry; nothing when it cannot be opened.
    std::optional<std::string> resolve(const std::string& path) const;

    static std::string parentOf(const std::string& path);

private:
    std::vector<DriveInfo> driveList;
    std::map<std::string, std::vector<std::string>> children;  // folder -> subfolders
};

}  // namespace fake
