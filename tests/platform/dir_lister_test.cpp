/*
 * Tests DirLister against a temporary folder tree and a drive table read from made-up mount files.
 * The fixture writes the tree first and then builds the table that the listers share. Tests write
 * a path with setPath and read the outcome back through path, listCount and list. An accepted path
 * replaces both the folder and its listing, while a refused one throws and leaves both as they
 * were.
 */
#include "platform/gtk/dir_lister.h"
#include "platform/error.h"
#include "platform/gtk/drive_table.h"
#include "platform/gtk/file_system_object.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

using platform::gtk::DirLister;
using platform::gtk::DriveTable;

std::vector<std::string> listed(const DirLister& lister) {
    std::vector<std::string> entries;
    for (int i = 0; i < lister.listCount(); ++i) entries.push_back(lister.list(i));
    return entries;
}

// A folder "files" with folders, links and a plain file; a mounted disk d: and an
// empty CD drive e: whose folder exists but has nothing mounted on it.
class DirListerTest : public ::testing::Test {
protected:
    DirListerTest() {
        for (const char* name :
             {"files/Alpha/sub", "files/alpha", "files/beta", "files/Gamma", "files/zeta",
              "files/.hidden", "disk/Music", "disk/Video", "optical"})
            tree.folder(name);
        tree.file("files/file.txt", "text");
        tree.link("files/Link to beta", "beta");
        tree.link("files/.hidden link", "beta");
        tree.link("files/loop1", "loop2");
        tree.link("files/loop2", "loop1");
        tree.link("files/dangling", "no-such-folder");
        tree.link("files/link to file", "file.txt");
        // The disk is mounted, and the optical folder is named in fstab only. With the root as c:,
        // the byte order of the mount points gives d: to disk and e: to optical.
        tree.file("mountinfo", test::mountInfo({{"/", "ext4", "/dev/sda1"},
                                                {tree.path("disk"), "ext4", "/dev/sdb1"}}));
        tree.file("fstab", "/dev/sr0 " + tree.path("optical") + " iso9660 noauto,user 0 0\n");
        // The constructor already reads the mount table and throws if it cannot, so the files must
        // be written before this point.
        table = std::make_shared<DriveTable>(
            platform::gtk::MountSources{tree.path("mountinfo"), tree.path("fstab")});
    }

    std::vector<std::string> paths(const std::string& folder,
                                   std::vector<std::string> names) const {
        for (std::string& name : names) name = tree.path(folder + "/" + name);
        return names;
    }

    test::TempTree tree;
    std::shared_ptr<DriveTable> table;
};

TEST_F(DirListerTest, ListsSubfoldersAsFullPathsSortedWithoutRegardToCase) {
    DirLister lister(table);
    lister.setPath(tree.path("files"));

    // Hidden ones, the file, the link to a file, the loop and the dangling link are no
    // folders to show; the link to a folder is one.
    EXPECT_EQ(listed(lister),
              paths("files", {"Alpha", "alpha", "beta", "Gamma", "Link to beta", "zeta"}));
}

TEST_F(DirListerTest, OrderIsCaseInsensitiveAndTotal) {
    // "10" comes before "9" because digits are compared as characters, not as numbers. "_x" comes
    // before "a b" because letters are folded to lower case, and "_" (0x5F) lies between "A"
    // (0x41) and "a" (0x61). "äpfel" comes before "Äpfel2" because folding covers letters outside
    // ASCII too, which leaves the shorter name first.
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> order;
    } cases[] = {
        {{"b", "C", "a"}, {"a", "b", "C"}},
        // Names equal but for case keep one order, by their bytes.
        {{"alpha", "ALPHA", "Alpha"}, {"ALPHA", "Alpha", "alpha"}},
        {{"Äpfel2", "Zebra", "äpfel"}, {"Zebra", "äpfel", "Äpfel2"}},
        {{"_x", "9", "10", "a b", "ab"}, {"10", "9", "_x", "a b", "ab"}},
    };
    int caseNumber = 0;
    for (const auto& c : cases) {
        const std::string folder = "order" + std::to_string(caseNumber++);
        for (const std::string& name : c.names) tree.folder(folder + "/" + name);
        DirLister lister(table);
        lister.setPath(tree.path(folder));
        EXPECT_EQ(listed(lister), paths(folder, c.order)) << folder;
    }
}

TEST_F(DirListerTest, RootEntriesHaveASingleSeparator) {
    DirLister lister(table);
    lister.setPath("/");

    const auto entries = listed(lister);
    // The last slash must also be the first character. Joining the root and a name with an extra
    // slash would give "//usr", where rfind returns 1.
    for (const std::string& entry : entries) EXPECT_EQ(entry.rfind('/'), 0u) << entry;
    const std::string top = tree.path().substr(0, tree.path().find('/', 1));
    EXPECT_NE(std::find(entries.begin(), entries.end(), top), entries.end()) << top;
}

TEST_F(DirListerTest, AcceptedPathsAreReadBackTidied) {
    const std::string files = tree.path("files");
    const struct {
        std::string input;
        std::string path;
    } cases[] = {
        {files, files},
        {files + "/", files},
        {"/" + files + "//", files},
        {"/" + tree.path() + "//files", files},
        {tree.path("files/Link to beta"), tree.path("files/Link to beta")},
        {"/", "/"},
        {"///", "/"},
        {"c:", "/"},
        {"C:/", "/"},
        {"c: [/]", "/"},
        {"d:", tree.path("disk")},
        {"d:/", tree.path("disk")},
        {"D:", tree.path("disk")},
        {"d: [" + tree.path("disk") + "]", tree.path("disk")},
    };
    for (const auto& c : cases) {
        DirLister lister(table);
        lister.setPath(c.input);
        EXPECT_EQ(lister.path(), c.path) << c.input;
    }
}

TEST_F(DirListerTest, RefusedPathsLeaveTheListerWhereItWas) {
    const std::string files = tree.path("files");
    // Relative names are refused, and a drive text must match as a whole: "d: [/elsewhere]" has a
    // known letter with the wrong mount point, and one blank after the closing bracket is enough
    // to fail.
    const std::string refused[] = {
        "",
        "files",
        "./files",
        "disk",
        tree.path("missing"),
        tree.path("files/file.txt"),
        tree.path("files/file.txt/"),
        tree.path("files/link to file"),
        tree.path("files/loop1"),
        tree.path("files/dangling"),
        "e:",  // the CD drive: its folder is there, no disc is mounted
        "e:/",
        "e: [" + tree.path("optical") + "]",
        "x:",
        "x:/",
        "d",
        "d:Music",
        "d:/Music",
        "d: [/elsewhere]",
        "d: [" + tree.path("disk") + "] ",
    };
    // One lister serves all rows, so a refused path that moved it even partly would show up in the
    // checks below.
    DirLister lister(table);
    lister.setPath(files);
    const auto before = listed(lister);
    for (const std::string& input : refused) {
        try {
            lister.setPath(input);
            ADD_FAILURE() << "accepted: " << input;
        } catch (const platform::Error& error) {
            EXPECT_EQ(std::string(error.what()), "Path not found: " + input);
        }
        EXPECT_EQ(lister.path(), files) << input;
        EXPECT_EQ(listed(lister), before) << input;
    }
}

TEST_F(DirListerTest, DriveNameListsTheDrivesRoot) {
    DirLister lister(table);
    for (const std::string& input :
         {std::string("d:"), std::string("d:/"), "d: [" + tree.path("disk") + "]"}) {
        lister.setPath(input);
        EXPECT_EQ(listed(lister), paths("disk", {"Music", "Video"})) << input;
    }
}

TEST_F(DirListerTest, NotMountedDriveFolderIsStillAnOrdinaryFolder) {
    DirLister lister(table);
    lister.setPath(tree.path("optical"));

    EXPECT_EQ(lister.path(), tree.path("optical"));
    EXPECT_EQ(lister.listCount(), 0);
}

// Root reads every folder whatever its mode, so the check runs in a child process as
// an unprivileged user. Exit codes: 0 refused as it must be, 1 accepted, 2 moved,
// 3 fixture unreadable, 77 could not drop privileges.
int lockedFolderCheck(const std::shared_ptr<DriveTable>& table, const std::string& open,
                      const std::string& locked) {
    // The group has to go first: once setuid has given up root, setgid would no longer be
    // permitted. A process that is not root skips both calls and is used as it is.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 77;
    DirLister lister(table);
    try {
        lister.setPath(open);
    } catch (const platform::Error&) {
        return 3;
    }
    try {
        lister.setPath(locked);
        return 1;
    } catch (const platform::Error&) {
    }
    // files/Alpha holds the single folder sub, so a count of 1 shows that the listing survived
    // along with the path.
    return lister.path() == open && lister.listCount() == 1 ? 0 : 2;
}

TEST_F(DirListerTest, FolderWithoutPermissionIsRefused) {
    tree.folder("locked/inner");
    // The child may run as another user, who must be able to pass through the tree's top folder;
    // otherwise the open folder would fail too and the child would return 3.
    chmod(tree.path().c_str(), 0755);
    chmod(tree.path("locked").c_str(), 0);

    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // _exit ends the child at once, without running the fixture's destructors or carrying on with
    // the parent's tests.
    if (child == 0) _exit(lockedFolderCheck(table, tree.path("files/Alpha"), tree.path("locked")));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The exit code has a meaning only after WIFEXITED holds, and 77 must be sorted out before the
    // last check, which would count it as a failure.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DirListerTest, NamesAreBytesListedAndOpenedAsTheyAre) {
    const std::string names[] = {
        "with blank",
        "quote\" and 'single'",
        "<b>bold",
        "back\\slash",
        "new\nline",
        "tab\there",
        "d: [x]",
        std::string(255, 'n'),
        "\xff\xfe not UTF-8",
        "\xc3\x28 broken sequence",
        "Äpfel",
    };
    for (const std::string& name : names) tree.folder("names/" + name + "/child");

    DirLister lister(table);
    lister.setPath(tree.path("names"));
    const auto entries = listed(lister);
    ASSERT_EQ(entries.size(), std::size(names));
    for (const std::string& name : names) {
        const std::string full = tree.path("names/" + name);
        // Together with the equal count, finding each of these different names proves that nothing
        // else was listed; the order is left open.
        EXPECT_NE(std::find(entries.begin(), entries.end(), full), entries.end()) << full;
        DirLister opened(table);
        opened.setPath(full + "/");
        EXPECT_EQ(opened.path(), full);
        EXPECT_EQ(listed(opened), std::vector<std::string>{full + "/child"});
    }
}

TEST_F(DirListerTest, ListingIsReadWhenThePathIsWritten) {
    DirLister lister(table);
    lister.setPath(tree.path("files/Gamma"));
    std::filesystem::remove(tree.path("files/Gamma"));

    EXPECT_THROW(lister.setPath(tree.path("files/Gamma/")), platform::Error);
    EXPECT_EQ(lister.path(), tree.path("files/Gamma"));

    lister.setPath(tree.path("files"));
    std::filesystem::remove(tree.path("files/zeta"));
    // zeta is gone from the disk but stays in the listing until a path is written again, even if
    // it is the same path.
    EXPECT_EQ(listed(lister), paths("files", {"Alpha", "alpha", "beta", "Link to beta", "zeta"}));
    lister.setPath(tree.path("files"));
    EXPECT_EQ(listed(lister), paths("files", {"Alpha", "alpha", "beta", "Link to beta"}));
}

TEST_F(DirListerTest, ListsTwentyThousandSubfolders) {
    constexpr int count = 20000;
    tree.folder("many");
    for (int i = 0; i < count; ++i) {
        char name[16];
        // Odd numbers get "Dir" and even ones "dir", so a sort that minds case would put 10000
        // capitalised names first. The five digits make name order equal number order, which is
        // why position 12345 must hold "Dir12345".
        std::snprintf(name, sizeof name, "%s%05d", i % 2 ? "Dir" : "dir", i);
        mkdir(tree.path(std::string("many/") + name).c_str(), 0755);
    }

    DirLister lister(table);
    lister.setPath(tree.path("many"));

    ASSERT_EQ(lister.listCount(), count);
    EXPECT_EQ(lister.list(0), tree.path("many/dir00000"));
    EXPECT_EQ(lister.list(12345), tree.path("many/Dir12345"));
    EXPECT_EQ(lister.list(count - 1), tree.path("many/Dir19999"));
}

TEST_F(DirListerTest, PositionOutOfRangeFails) {
    DirLister lister(table);
    lister.setPath(tree.path("files"));

    EXPECT_THROW(lister.list(-1), platform::Error);
    EXPECT_THROW(lister.list(lister.listCount()), platform::Error);
    EXPECT_NO_THROW(lister.list(lister.listCount() - 1));
}

// Changes the working folder for one test and puts it back.
class WorkingFolder {
public:
    // saved is set before the body runs, so it holds the old folder. If the new one cannot be
    // entered, the constructor throws and the working folder stays as it was.
    explicit WorkingFolder(const std::string& folder) : saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(saved); }

private:
    std::filesystem::path saved;
};

TEST_F(DirListerTest, StartsOnTheWorkingFolder) {
    const WorkingFolder working(tree.path("files"));
    const DirLister lister(table);

    EXPECT_EQ(lister.path(), tree.path("files"));
    EXPECT_EQ(lister.listCount(), 6);
}

TEST_F(DirListerTest, StartsOnTheRootWhenTheWorkingFolderIsGone) {
    const WorkingFolder working(tree.folder("gone"));
    // Linux lets a process remove the folder it stands in; asking for the working folder then
    // fails, and the lister falls back to the root. The destructor of working can still go back,
    // because the saved path is absolute.
    std::filesystem::remove(tree.path("gone"));
    const DirLister lister(table);

    EXPECT_EQ(lister.path(), "/");
    EXPECT_GT(lister.listCount(), 0);
}

}  // namespace
