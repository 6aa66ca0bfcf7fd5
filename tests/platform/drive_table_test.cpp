/*
 * Tests the drive table, which gives letters to the drives found in a mount table and an fstab,
 * and the two classes that use it. The fixture writes both files, with mount points inside a
 * temporary tree, and a table is built from them. DriveLister then shows the drives as text, and
 * FileSystemObject finds one by name. Letters are fixed when the table is built, while readiness
 * is worked out afresh from the mount table, so a test can rewrite that file under a living table.
 */
#include "platform/gtk/drive_table.h"
#include "platform/error.h"
#include "platform/gtk/drive_lister.h"
#include "platform/gtk/file_system_object.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

namespace {

using platform::gtk::DriveEntry;
using platform::gtk::DriveLister;
using platform::gtk::DriveTable;
using platform::gtk::FileSystemObject;
using platform::gtk::MountSources;

std::string fstabLine(const std::string& source, const std::string& target, const std::string& type,
                      const std::string& options) {
    // fstab separates its fields by blanks, so the mount point is escaped; otherwise "zip drive"
    // would be read as two fields.
    return source + " " + test::escaped(target) + " " + type + " " + options + " 0 0\n";
}

// A machine with a disk, a second disk whose name has a blank, a boot partition that
// is mounted although fstab says noauto, an empty CD drive, a zip drive whose folder
// is not even made, a disk in fstab that is not mounted and not meant for users, and
// the kernel's own file systems, and a desktop service's file system in a hidden folder.
class DriveTableTest : public ::testing::Test {
protected:
    DriveTableTest() {
        for (const char* name : {"data", "my disk", "boot", "cdrom", "backup", ".cache/doc"})
            tree.folder(name);
        tree.file("hosts", "127.0.0.1 localhost\n");
        writeMountInfo(mounted);
        // The CD and zip drives have no row in the mount table, so only fstab can bring them in.
        // boot is in both files and must still get one letter. The swap and proc rows must give no
        // drive.
        tree.file("fstab",
                  "# static file system information\n" +
                      fstabLine("UUID=1234", "/", "ext4", "errors=remount-ro") +
                      fstabLine("UUID=5678", "none", "swap", "sw") +
                      fstabLine("/dev/sr0", tree.path("cdrom"), "udf,iso9660", "user,noauto") +
                      fstabLine("/dev/sdd", tree.path("zip drive"), "auto", "users") +
                      fstabLine("/dev/sda3", tree.path("boot"), "vfat", "noauto,umask=0077") +
                      fstabLine("/dev/sdb1", tree.path("backup"), "ext4", "defaults") +
                      fstabLine("proc", "/proc", "proc", "noauto"));
    }

    // Tests call this again after building a table to change what is mounted; the sources keep
    // pointing at the same file.
    void writeMountInfo(const std::vector<test::Mount>& mounts) const {
        tree.file("mountinfo", test::mountInfo(mounts));
    }

    MountSources sources() const { return {tree.path("mountinfo"), tree.path("fstab")}; }

    // The root comes first as c:, and the rest follow in byte order of their paths. data is
    // mounted twice but gets one letter, and hosts, a mount on a plain file, gets none.
    std::vector<DriveEntry> expectedDrives() const {
        return {{'c', "/"},
                {'d', tree.path("boot")},
                {'e', tree.path("cdrom")},
                {'f', tree.path("data")},
                {'g', tree.path("my disk")},
                {'h', tree.path("zip drive")}};
    }

    // Must stay above mounted, whose initialiser calls tree.path; members are initialised in the
    // order of their declaration.
    test::TempTree tree;
    const std::vector<test::Mount> mounted = {
        {"/", "ext4", "/dev/sda1"},
        {"/proc", "proc", "proc"},
        {"/sys", "sysfs", "sysfs"},
        {"/run", "tmpfs", "tmpfs"},
        {"/dev/pts", "devpts", "devpts"},
        {tree.path("data"), "ext4", "/dev/sda2"},
        {tree.path("hosts"), "ext4", "/dev/sda1"},
        {tree.path("my disk"), "xfs", "/dev/sdc1"},
        {tree.path("boot"), "vfat", "/dev/sda3"},
        {tree.path("data"), "ext4", "/dev/sda2"},
        {tree.path(".cache/doc"), "fuse.portal", "portal"},
    };
};

TEST_F(DriveTableTest, LettersTheDrivesAUserWouldSeeInMountPointOrder) {
    const DriveTable table(sources());

    ASSERT_EQ(table.drives().size(), expectedDrives().size());
    for (std::size_t i = 0; i < expectedDrives().size(); ++i) {
        EXPECT_EQ(table.drives()[i].letter, expectedDrives()[i].letter) << i;
        EXPECT_EQ(table.drives()[i].mountPoint, expectedDrives()[i].mountPoint) << i;
    }
}

TEST_F(DriveTableTest, ListerShowsNameBlankAndMountPointInBrackets) {
    const DriveLister lister(std::make_shared<DriveTable>(sources()));

    ASSERT_EQ(lister.listCount(), 6);
    EXPECT_EQ(lister.list(0), "c: [/]");
    EXPECT_EQ(lister.list(1), "d: [" + tree.path("boot") + "]");
    EXPECT_EQ(lister.list(4), "g: [" + tree.path("my disk") + "]");
    EXPECT_THROW(lister.list(6), platform::Error);
    EXPECT_THROW(lister.list(-1), platform::Error);
}

TEST_F(DriveTableTest, FindsDrivesByNameOnly) {
    const DriveTable table(sources());
    // A name is exactly one letter, in either case, and a colon. "i:" has the right form but is
    // the first letter after the six drives c: to h:.
    const struct {
        std::string name;
        std::optional<std::string> mountPoint;
    } cases[] = {
        {"c:", "/"},
        {"C:", "/"},
        {"f:", tree.path("data")},
        {"F:", tree.path("data")},
        {"i:", std::nullopt},
        {"f", std::nullopt},
        {"f:/", std::nullopt},
        {":f", std::nullopt},
        {"ff", std::nullopt},
        {"", std::nullopt},
        {"1:", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto drive = table.find(c.name);
        // Also guards the lines below: past this check, a drive that was found has an expected
        // mount point to read.
        ASSERT_EQ(drive.has_value(), c.mountPoint.has_value()) << c.name;
        if (drive) {
            EXPECT_EQ(drive->mountPoint, *c.mountPoint) << c.name;
        }
    }
}

TEST_F(DriveTableTest, ReadyWhileMountedAndListable) {
    const auto table = std::make_shared<DriveTable>(sources());
    FileSystemObject fileSystem(table);
    const struct {
        std::string name;
        bool ready;
    } cases[] = {
        {"c:", true},  {"d:", true},  // noauto, yet mounted
        {"e:", false},  // the CD drive without a disc: its folder is there, nothing mounted
        {"f:", true},  {"g:", true}, {"h:", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileSystem.GetDrive(c.name)->IsReady(), c.ready) << c.name;
        EXPECT_EQ(table->isReady(*table->find(c.name)), c.ready) << c.name;
    }
}

TEST_F(DriveTableTest, UnknownDriveNameFails) {
    FileSystemObject fileSystem(std::make_shared<DriveTable>(sources()));

    for (const std::string name : {"i:", "z:", "f", "", "/"}) {
        try {
            fileSystem.GetDrive(name);
            ADD_FAILURE() << name;
        } catch (const platform::Error& error) {
            EXPECT_EQ(std::string(error.what()), "No such drive: " + name);
        }
    }
}

TEST_F(DriveTableTest, DriveThatGoesAwayIsNoLongerReadyButKeepsItsLetter) {
    const auto table = std::make_shared<DriveTable>(sources());
    FileSystemObject fileSystem(table);
    const auto data = fileSystem.GetDrive("f:");
    ASSERT_TRUE(data->IsReady());

    // data has two rows in the mount table and both are dropped; with one left, the drive would
    // still count as mounted.
    std::vector<test::Mount> unmounted;
    for (const auto& mount : mounted)
        if (mount.target != tree.path("data")) unmounted.push_back(mount);
    writeMountInfo(unmounted);

    // data was fetched while the drive was mounted, so a false answer here proves that IsReady
    // does not keep its earlier result.
    EXPECT_FALSE(data->IsReady());
    EXPECT_FALSE(fileSystem.GetDrive("f:")->IsReady());
    EXPECT_EQ(table->find("f:")->mountPoint, tree.path("data"));

    writeMountInfo(mounted);
    EXPECT_TRUE(data->IsReady());
}

TEST_F(DriveTableTest, MountedDriveWhoseRootCannotBeListedIsNotReady) {
    const DriveTable table(sources());
    // The mount table still names data, so the drive can fail only because its folder cannot be
    // listed.
    std::filesystem::remove(tree.path("data"));

    EXPECT_FALSE(table.isReady(*table.find("f:")));
}

TEST_F(DriveTableTest, UnreadableMountTableFails) {
    try {
        DriveTable table({tree.path("no-such-mountinfo"), tree.path("fstab")});
        FAIL();
    } catch (const platform::Error& error) {
        EXPECT_NE(std::string(error.what()).find(tree.path("no-such-mountinfo")), std::string::npos)
            << error.what();
    }
}

TEST_F(DriveTableTest, MissingFstabGivesTheMountedDrivesOnly) {
    const DriveTable table({tree.path("mountinfo"), tree.path("no-such-fstab")});

    ASSERT_EQ(table.drives().size(), 4u);
    // Without the CD and zip drives the letters close up: c: is the root, d: boot, e: data and f:
    // my disk.
    EXPECT_EQ(table.drives()[1].mountPoint, tree.path("boot"));
    EXPECT_EQ(table.drives()[2].mountPoint, tree.path("data"));
}

TEST_F(DriveTableTest, DrivesBeyondTheLastLetterAreLeftOut) {
    std::vector<test::Mount> many = {{"/", "ext4", "/dev/sda1"}};
    // With the root these are 27 mount points for the 24 letters c: to z:, so some must be
    // dropped.
    for (char c = 'a'; c <= 'z'; ++c)
        many.push_back({tree.folder(std::string("m") + c), "ext4", "/dev/x"});
    // Replaces the fixture's mount rows, while its fstab stays in use.
    writeMountInfo(many);

    const DriveTable table(sources());

    ASSERT_EQ(table.drives().size(), 24u);
    EXPECT_EQ(table.drives().back().letter, 'z');
    // boot, cdrom, data, ma .. mu: the 23 mount points first in byte order.
    EXPECT_EQ(table.drives().back().mountPoint, tree.path("mu"));
}

TEST(RealDriveTableTest, RootIsDriveC) {
    // Without arguments the table reads the machine's own mounts instead of the fixture's files.
    const auto table = std::make_shared<DriveTable>();
    const DriveLister lister(table);
    FileSystemObject fileSystem(table);

    std::cout << "Drives of this machine:\n";
    for (int i = 0; i < lister.listCount(); ++i) {
        // The first two characters of an entry are the drive's name: "c: [/]" gives "c:".
        const bool ready = fileSystem.GetDrive(lister.list(i).substr(0, 2))->IsReady();
        std::cout << "  " << lister.list(i) << (ready ? "" : " (not ready)") << "\n";
    }
    ASSERT_GE(lister.listCount(), 1);
    EXPECT_EQ(lister.list(0), "c: [/]");
    EXPECT_TRUE(fileSystem.GetDrive("c:")->IsReady());
}

}  // namespace
