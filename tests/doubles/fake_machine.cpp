/*
 * Models drives and folders in memory. A folder exists when it is a key of `children`, and it is
 * also listed by full path under its parent, so adding and removing keep both places in step.
 */
#include "tests/doubles/fake_machine.h"

#include <algorithm>

namespace fake {

namespace {

// The size test keeps the root: "/a//" becomes "/a", but "/" stays "/".
std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

Machine::Machine() { children["/"]; }

void Machine::addDrive(std::string name, std::string mountPoint, bool ready,
                       std::string entry) {
    if (entry.empty()) entry = name + " [" + mountPoint + "]";
    driveList.push_back({std::move(name), std::move(mountPoint), ready, std::move(entry)});
}

DriveInfo* Machine::drive(const std::string& name) {
    auto found = std::find_if(driveList.begin(), driveList.end(),
                              [&](const DriveInfo& d) { return d.name == name; });
    return found == driveList.end() ? nullptr : &*found;
}

const DriveInfo* Machine::drive(const std::string& name) const {
    return const_cast<Machine*>(this)->drive(name);
}

std::string Machine::parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // "/a/b" gives "/a"; for "/a" the only slash is at 0, so the root is returned.
    return slash == 0 ? "/" : path.substr(0, slash);
}

void Machine::addFolder(const std::string& path, std::optional<int> position) {
    if (exists(path)) return;
    const std::string parent = parentOf(path);
    // Parents come first, recursively, ending at the root, which the constructor creates.
    addFolder(parent);
    auto& siblings = children[parent];
    const auto at = position ? siblings.begin() + *position : siblings.end();
    siblings.insert(at, path);
    children[path];
}

void Machine::removeFolder(const std::string& path) {
    if (!exists(path) || path == "/") return;
    // `subfolders` returns a copy, which matters because each recursive call erases an entry from
    // the list being walked.
    for (const auto& child : subfolders(path)) removeFolder(child);
    children.erase(path);
    std::erase(children[parentOf(path)], path);
}

bool Machine::exists(const std::string& path) const { return children.contains(path); }

std::vector<std::string> Machine::subfolders(const std::string& path) const {
    const auto found = children.find(path);
    return found == children.end() ? std::vector<std::string>{} : found->second;
}

std::optional<std::string> Machine::resolve(const std::string& path) const {
    if (path.starts_with('/')) {
        std::string folder = withoutTrailingSeparator(path);
        if (!exists(folder)) return std::nullopt;
        return folder;
    }
    const DriveInfo* named = path.size() >= 2 ? drive(path.substr(0, 2)) : nullptr;
    if (!named) return std::nullopt;
    const std::string rest = path.substr(2);
    // After the drive name, only nothing, "/" or the full entry is accepted: "d:" and "d:/" pass,
    // "d:/x" does not.
    if (!rest.empty() && rest != "/" && path != named->entry) return std::nullopt;
    if (!named->ready || !exists(named->mountPoint)) return std::nullopt;
    return named->mountPoint;
}

}  // namespace fake
