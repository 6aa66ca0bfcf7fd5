#include "platform/gtk/drive_table.h"

#include "platform/error.h"

#include <libmount/libmount.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

namespace platform::gtk {

namespace {

constexpr char firstLetter = 'c';
constexpr char lastLetter = 'z';

struct TableRelease {
    void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};
using Table = std::unique_ptr<libmnt_table, TableRelease>;

struct IterRelease {
    void operator()(libmnt_iter* iter) const { mnt_free_iter(iter); }
};

Table newTable() {
    Table table(mnt_new_table());
    if (!table) throw Error("Out of memory for the mount table");
    return table;
}

Table readMountInfo(const std::string& path) {
    Table table = newTable();
    const int rc = mnt_table_parse_file(table.get(), path.c_str());
    if (rc != 0) throw Error("Cannot read the mount table " + path + ": " + std::strerror(-rc));
    return table;
}

// Many machines (containers above all) have no fstab; that only means no drives
// that wait for a medium.
Table readFstab(const std::string& path) {
    Table table = newTable();
    if (mnt_table_parse_fstab(table.get(), path.c_str()) != 0) return newTable();
    return table;
}

template <typename Visit>
void forEachFileSystem(libmnt_table* table, Visit visit) {
    std::unique_ptr<libmnt_iter, IterRelease> iter(mnt_new_iter(MNT_ITER_FORWARD));
    if (!iter) throw Error("Out of memory for the mount table");
    libmnt_fs* fs = nullptr;
    while (mnt_table_next_fs(table, iter.get(), &fs) == 0) visit(fs);
}

bool hasOption(libmnt_fs* fs, const char* name) {
    return mnt_fs_get_option(fs, name, nullptr, nullptr) == 0;
}

// A container bind-mounts single files (/etc/hosts); those are no drives. A mount
// point that is missing may still get its medium later.
bool isDirectoryOrMissing(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0) return errno == ENOENT;
    return S_ISDIR(status.st_mode);
}

// Desktop services mount their own file systems inside hidden folders
// (~/.cache/doc, ~/.gvfs); file managers leave those out, and so do we.
bool insideHiddenFolder(const char* path) {
    return std::strstr(path, "/.") != nullptr;
}

bool userWouldSee(libmnt_fs* fs) {
    const char* target = mnt_fs_get_target(fs);
    return target && target[0] == '/' && !mnt_fs_is_pseudofs(fs) && !mnt_fs_is_swaparea(fs) &&
           !insideHiddenFolder(target) && isDirectoryOrMissing(target);
}

bool waitsForMedium(libmnt_fs* fs) {
    return hasOption(fs, "noauto") || hasOption(fs, "user") || hasOption(fs, "users");
}

// Ordered by bytes, each mount point once: fstab may spell one the kernel reports as
// "/media/cd" as "/media/cd/" or "/media//cd".
std::set<std::string> mountPoints(const MountSources& sources) {
    std::set<std::string> points;
    const Table mounted = readMountInfo(sources.mountInfo);
    forEachFileSystem(mounted.get(), [&](libmnt_fs* fs) {
        if (userWouldSee(fs)) points.insert(tidyPath(mnt_fs_get_target(fs)));
    });
    const Table fstab = readFstab(sources.fstab);
    forEachFileSystem(fstab.get(), [&](libmnt_fs* fs) {
        if (userWouldSee(fs) && waitsForMedium(fs)) points.insert(tidyPath(mnt_fs_get_target(fs)));
    });
    points.erase("/");
    return points;
}

bool canList(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    closedir(dir);
    return true;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string tidyPath(const std::string& path) {
    std::string tidied;
    for (char c : path)
        if (c != '/' || tidied.empty() || tidied.back() != '/') tidied += c;
    if (tidied.size() > 1 && tidied.back() == '/') tidied.pop_back();
    return tidied;
}

std::string driveName(const DriveEntry& drive) { return {drive.letter, ':'}; }

std::string driveEntryText(const DriveEntry& drive) {
    return driveName(drive) + " [" + drive.mountPoint + "]";
}

DriveTable::DriveTable(MountSources sources) : sources(std::move(sources)) {
    entries.push_back({firstLetter, "/"});
    char letter = firstLetter + 1;
    for (const std::string& point : mountPoints(this->sources)) {
        if (letter > lastLetter) break;
        entries.push_back({letter++, point});
    }
}

const std::vector<DriveEntry>& DriveTable::drives() const { return entries; }

std::optional<DriveEntry> DriveTable::find(const std::string& name) const {
    if (name.size() != 2 || name[1] != ':') return std::nullopt;
    for (const DriveEntry& drive : entries)
        if (drive.letter == lowerAscii(name[0])) return drive;
    return std::nullopt;
}

bool DriveTable::isReady(const DriveEntry& drive) const {
    return isMounted(drive.mountPoint) && canList(drive.mountPoint);
}

// Read anew at every call: a medium can be taken out while the program runs.
bool DriveTable::isMounted(const std::string& mountPoint) const {
    if (mountPoint == "/") return true;
    try {
        const Table mounted = readMountInfo(sources.mountInfo);
        return mnt_table_find_target(mounted.get(), mountPoint.c_str(), MNT_ITER_BACKWARD) !=
               nullptr;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace platform::gtk
