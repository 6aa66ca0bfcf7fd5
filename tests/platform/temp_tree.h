#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

// A folder tree under the temporary folder, removed with everything in it at the end.
// Paths are bytes: names may be anything a Linux file name can be.
class TempTree {
public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "b-tree-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    ~TempTree() {
        std::error_code ignored;
        // Locked folders must be opened again before they can be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            if (!it->is_symlink(ignored) && it->is_directory(ignored))
                chmod(it->path().c_str(), 0755);
        std::filesystem::remove_all(root, ignored);
    }

    // The full path of a place in the tree; "" is the tree's root.
    std::string path(const std::string& relative = "") const {
        return relative.empty() ? root : root + "/" + relative;
    }

    std::string folder(const std::string& relative) const {
        std::filesystem::create_directories(path(relative));
        return path(relative);
    }

    std::string file(const std::string& relative, const std::string& content = "") const {
        std::ofstream(path(relative), std::ios::binary) << content;
        return path(relative);
    }

    std::string link(const std::string& relative, const std::string& target) const {
        std::filesystem::create_symlink(target, path(relative));
        return path(relative);
    }

private:
    std::string root;
};

struct Mount {
    std::string target;
    std::string type;
    std::string source;
};

// A path as mount tables write it: blanks escaped.
inline std::string escaped(const std::string& path) {
    std::string text;
    for (char c : path) text += c == ' ' ? std::string("\\040") : std::string(1, c);
    return text;
}

// One line of /proc/self/mountinfo.
inline std::string mountInfoLine(int id, const Mount& mount) {
    return std::to_string(id) + " 1 8:" + std::to_string(id) + " / " + escaped(mount.target) +
           " rw,relatime shared:1 - " + mount.type + " " + mount.source + " rw\n";
}

inline std::string mountInfo(const std::vector<Mount>& mounts) {
    std::string text;
    int id = 20;
    for (const Mount& mount : mounts) text += mountInfoLine(id++, mount);
    return text;
}

// The whole file, or "" when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test
