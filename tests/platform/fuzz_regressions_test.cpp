// Inputs the fuzz targets in fuzz/ once failed on, each kept as a case here and as a
// file in the targets' corpus.
#include "platform/error.h"
#include "platform/gtk/address_fixup.h"
#include "platform/gtk/dir_lister.h"
#include "platform/gtk/drive_table.h"
#include "temp_tree.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::gtk::addressToUri;
using platform::gtk::DirLister;
using platform::gtk::DriveTable;
using platform::gtk::MountSources;

std::vector<std::string> listed(const DirLister& lister) {
    std::vector<std::string> entries;
    for (int i = 0; i < lister.listCount(); ++i) entries.push_back(lister.list(i));
    return entries;
}

std::vector<std::string> entryTexts(const DriveTable& table) {
    std::vector<std::string> texts;
    for (const auto& drive : table.drives()) texts.push_back(platform::gtk::driveEntryText(drive));
    return texts;
}

// The C string of such a path names a shorter one, another file.
TEST(AddressFixupRegression, PathWithNulByteIsABlankPage) {
    const std::string paths[] = {
        std::string("/mp/\x01\0\0\0\xff\xfe", 10),
        std::string("/etc/passwd\0.html", 17),
        std::string("/\0", 2),
        std::string("/tmp/\0", 6),
    };
    for (const std::string& path : paths) EXPECT_EQ(addressToUri(path), "about:blank") << path;
}

// Each scheme was interned for the rest of the run: memory grew with every address.
TEST(AddressFixupRegression, SchemesAreNotKeptAfterwards) {
    const struct {
        std::string typed;
        std::string expected;
        std::string scheme;
    } cases[] = {
        {"b-regression-one://x", "b-regression-one://x", "b-regression-one"},
        {"B-Regression-Two:x", "http://B-Regression-Two:x", "b-regression-two"},
        {"b-regression-host:8080", "http://b-regression-host:8080", "b-regression-host"},
        {"DATA:text/plain,x", "DATA:text/plain,x", "data"},
    };
    for (const auto& c : cases) {
        const bool seenBefore = g_quark_try_string(c.scheme.c_str()) != 0;
        EXPECT_EQ(addressToUri(c.typed), c.expected) << c.typed;
        if (!seenBefore) {
            EXPECT_EQ(g_quark_try_string(c.scheme.c_str()), 0u) << c.typed;
        }
    }
}

class DirListerRegression : public ::testing::Test {
protected:
    DirListerRegression() {
        for (const char* name : {"files/sub", "usb/photos", "optical"}) tree.folder(name);
        tree.file("mountinfo", test::mountInfo({{"/", "ext4", "/dev/sda1"},
                                                {tree.path("usb"), "vfat", "/dev/sdd1"}}));
    }

    std::shared_ptr<DriveTable> tableWithFstab(const std::string& fstab) const {
        tree.file("fstab", fstab);
        return std::make_shared<DriveTable>(MountSources{tree.path("mountinfo"), tree.path("fstab")});
    }

    test::TempTree tree;
};

// The lister opened what came before the NUL byte and stood on the whole text.
TEST_F(DirListerRegression, PathWithNulByteIsRefused) {
    const std::string files = tree.path("files");
    const std::string refused[] = {
        tree.path() + std::string("/\0\0\0\x07s", 6),
        files + std::string("\0/../usb", 8),
        files + std::string("/\0", 2),
        std::string("/\0", 2),
        std::string("c:\0", 3),
    };
    DirLister lister(tableWithFstab(""));
    lister.setPath(files);
    for (const std::string& input : refused) {
        try {
            lister.setPath(input);
            ADD_FAILURE() << "accepted: " << input;
        } catch (const platform::Error& error) {
            // The message is a C string: it ends where the path's NUL byte is.
            EXPECT_STREQ(error.what(), ("Path not found: " + input).c_str());
        }
        EXPECT_EQ(lister.path(), files) << input;
        EXPECT_EQ(listed(lister), std::vector<std::string>{files + "/sub"}) << input;
    }
}

// fstab spelled a mounted stick "usb/": it was a second drive whose path ended in "/".
TEST_F(DirListerRegression, FstabSpellingOfAMountPointGivesOneTidyDrive) {
    const std::string usb = tree.path("usb");
    const std::string optical = tree.path("optical");
    const std::string spellings[] = {usb + "/", usb + "//", tree.path() + "//usb"};
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        const auto table = tableWithFstab("/dev/sdd1 " + spelling + " vfat noauto,user 0 0\n" +
                                          "/dev/sr0 " + tree.path() + "//optical/ udf noauto 0 0\n");
        EXPECT_EQ(entryTexts(*table), (std::vector<std::string>{
                                          "c: [/]", "d: [" + optical + "]", "e: [" + usb + "]"}));

        DirLister lister(table);
        lister.setPath("e:");
        EXPECT_EQ(lister.path(), usb);
        EXPECT_EQ(listed(lister), std::vector<std::string>{usb + "/photos"});
        EXPECT_THROW(lister.setPath("f:"), platform::Error);
        EXPECT_EQ(lister.path(), usb);
    }
}

}  // namespace
