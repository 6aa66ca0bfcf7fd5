// Writes any text to the folder lister's path, over a small folder tree and mount
// table made at start-up. Each input is up to eight paths, one a line, written one
// after the other; "@" stands for the tree's root, so that the fuzzer can reach it.
// After each: either the lister stands on a tidy absolute path and lists full paths
// below it, or it failed with platform::Error and is where it was.
#include "platform/error.h"
#include "platform/gtk/dir_lister.h"
#include "platform/gtk/drive_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::gtk::DirLister;
using platform::gtk::DriveTable;

constexpr std::size_t maxSteps = 8;

std::string root;

void removeTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void write(const std::string& relative, const std::string& content) {
    std::ofstream(root + "/" + relative, std::ios::binary) << content;
}

void link(const std::string& relative, const std::string& target) {
    std::filesystem::create_symlink(target, root + "/" + relative);
}

// Folders, links of every kind, bytes that are no UTF-8; a mounted disk, a mounted
// disk with a blank in its name, a CD drive without a disc and a mounted USB stick,
// both of which fstab spells with extra separators, as people write fstab.
void makeTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "b-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::atexit(removeTree);
    for (const char* folder :
         {"files/Alpha/sub", "files/alpha", "files/beta", "files/.hidden", "names/with blank",
          "names/\xff\xfe", "names/d: [x]", "names/back\\slash", "disk/Music", "disk/Video",
          "my disk/x", "optical", "usb/photos"})
        std::filesystem::create_directories(root + "/" + folder);
    write("files/file.txt", "text");
    link("files/Link to beta", "beta");
    link("files/loop1", "loop2");
    link("files/loop2", "loop1");
    link("files/dangling", "missing");
    link("files/link to file", "file.txt");
    link("files/up", "..");
    link("files/top", "/");
    write("mountinfo", "20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                       "21 20 8:17 / " + root + "/disk rw,relatime shared:2 - ext4 /dev/sdb1 rw\n"
                       "22 20 8:33 / " + root + "/my\\040disk rw shared:3 - ext4 /dev/sdc1 rw\n"
                       "23 20 8:49 / " + root + "/usb rw shared:4 - vfat /dev/sdd1 rw\n");
    write("fstab", "/dev/sr0 " + root + "//optical/ iso9660 noauto,user 0 0\n"
                   "/dev/sdd1 " + root + "/usb/ vfat noauto,user 0 0\n");
}

std::unique_ptr<DirLister> newLister() {
    static const auto table = std::make_shared<const DriveTable>(
        platform::gtk::MountSources{root + "/mountinfo", root + "/fstab"});
    // The lister starts on the working folder: a small one keeps every run short. Put
    // back at once, for libFuzzer's own relative paths.
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(root + "/files");
    auto lister = std::make_unique<DirLister>(table);
    std::filesystem::current_path(working);
    return lister;
}

[[noreturn]] void fail(const char* what, const std::string& text, const std::string& detail) {
    std::fprintf(stderr, "dir lister: %s\n  path written: %s\n  %s\n", what, text.c_str(),
                 detail.c_str());
    std::abort();
}

struct State {
    std::string path;
    std::vector<std::string> listing;
    bool operator==(const State&) const = default;
};

State stateOf(const DirLister& lister) {
    State state{lister.path(), {}};
    for (int i = 0; i < lister.listCount(); ++i) state.listing.push_back(lister.list(i));
    return state;
}

void checkStandsWell(const State& state, const std::string& text) {
    const std::string& path = state.path;
    if (!path.starts_with('/')) fail("path not absolute", text, path);
    if (path != "/" && path.ends_with('/')) fail("trailing separator", text, path);
    if (path.find("//") != std::string::npos) fail("repeated separator", text, path);
    // No file name holds a NUL byte: such a path names no folder.
    if (path.find('\0') != std::string::npos) fail("NUL in path", text, path);
    const std::string prefix = path == "/" ? path : path + "/";
    for (const std::string& entry : state.listing) {
        if (!entry.starts_with(prefix)) fail("entry outside the folder", text, entry);
        const std::string name = entry.substr(prefix.size());
        if (name.empty() || name.find('/') != std::string::npos || name.starts_with('.'))
            fail("entry is no visible subfolder name", text, entry);
    }
}

void step(DirLister& lister, const std::string& text) {
    const State before = stateOf(lister);
    try {
        lister.setPath(text);
    } catch (const platform::Error&) {
        if (stateOf(lister) != before) fail("failed and moved", text, lister.path());
        return;
    } catch (const std::exception& error) {
        fail("threw something not a platform::Error", text, error.what());
    }
    checkStandsWell(stateOf(lister), text);
}

// "@" stands for the tree's root.
std::string expanded(const std::string& line) {
    std::string text;
    for (char c : line) text += c == '@' ? root : std::string(1, c);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto lister = newLister();
    std::size_t start = 0;
    for (std::size_t steps = 0; steps < maxSteps && start <= input.size(); ++steps) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        step(*lister, expanded(input.substr(start, end - start)));
        start = end + 1;
    }
    return 0;
}
