#include "platform/gtk/dir_lister.h"

#include "platform/error.h"

#include <glib.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace platform::gtk {

namespace {

constexpr char separator = '/';

struct DirClose {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool isFolder(DIR* dir, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    // Follows the link; a loop or a dangling link fails and is no folder.
    struct stat status {};
    return fstatat(dirfd(dir), entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

bool isAscii(const std::string& name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Case folded as Unicode where the name is UTF-8; other names are only bytes.
std::string sortKey(const std::string& name) {
    if (!isAscii(name) && g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
        std::unique_ptr<gchar, decltype(&g_free)> folded(
            g_utf8_casefold(name.data(), static_cast<gssize>(name.size())), &g_free);
        return folded.get();
    }
    std::string key = name;
    for (char& c : key) c = g_ascii_tolower(c);
    return key;
}

std::optional<std::vector<std::string>> subfolderNames(const std::string& folder) {
    std::unique_ptr<DIR, DirClose> dir(opendir(folder.c_str()));
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) break;
        if (entry->d_name[0] != '.' && isFolder(dir.get(), *entry))
            names.emplace_back(entry->d_name);
    }
    // A medium taken out halfway: a part of the folder is no listing of it.
    if (errno != 0) return std::nullopt;
    return names;
}

// Sorted without regard to case; equal keys fall back to the bytes, so the order is
// total and the same at every listing. Sorts positions, not the strings themselves.
std::vector<std::string> sortedPaths(const std::string& prefix,
                                     const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(sortKey(name));
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : names[a] < names[b];
    });
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (std::size_t i : order) paths.push_back(prefix + names[i]);
    return paths;
}

std::optional<std::vector<std::string>> listing(const std::string& folder) {
    const auto names = subfolderNames(folder);
    if (!names) return std::nullopt;
    return sortedPaths(folder == "/" ? folder : folder + separator, *names);
}

Error notFound(const std::string& text) { return Error("Path not found: " + text); }

std::string workingFolder() {
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    return cwd ? cwd.get() : "";
}

}  // namespace

DirLister::DirLister(std::shared_ptr<const DriveTable> table) : table(std::move(table)) {
    for (const std::string& start : {workingFolder(), std::string("/")}) {
        try {
            setPath(start);
            return;
        } catch (const Error&) {
        }
    }
    folder = "/";
}

std::string DirLister::path() const { return folder; }

void DirLister::setPath(const std::string& text) {
    std::string newFolder = folderOf(text);
    auto newListing = listing(newFolder);
    if (!newListing) throw notFound(text);
    folder = std::move(newFolder);
    subfolders = std::move(*newListing);
}

int DirLister::listCount() const { return static_cast<int>(subfolders.size()); }

std::string DirLister::list(int index) const {
    if (index < 0 || index >= listCount())
        throw Error("No folder at position " + std::to_string(index));
    return subfolders[static_cast<std::size_t>(index)];
}

std::string DirLister::folderOf(const std::string& text) const {
    // No file name holds a NUL byte; the C string would name a shorter path instead.
    if (text.find('\0') != std::string::npos) throw notFound(text);
    if (!text.empty() && text.front() == separator) return tidyPath(text);
    return driveFolder(text);
}

// "d:", "d:/" or the whole entry "d: [/home]": the drive's mount point, while it is
// mounted.
std::string DirLister::driveFolder(const std::string& text) const {
    const auto drive = table->find(text.substr(0, 2));
    if (!drive) throw notFound(text);
    const std::string rest = text.substr(2);
    const bool namesDrive = rest.empty() || rest == std::string(1, separator) ||
                            rest == driveEntryText(*drive).substr(2);
    if (!namesDrive || !table->isReady(*drive)) throw notFound(text);
    return drive->mountPoint;
}

}  // namespace platform::gtk
