/*
 * Checks what the form looks like when it is made and what Form_Load then does on different
 * machines. Form_Load writes the program's folder to the address box, navigates to it, records it
 * in the list, and then goes through the drives, asking whether each is ready and giving it a
 * node. Tests set up the machine and the toolkit's switches before they raise the event, because
 * the load reads them as it goes. Unlike the tree's handlers, it lets errors out to the caller,
 * and what was done before the error remains.
 */
#include "tests/unit/form_fixture.h"

#include "platform/error.h"

#include <functional>

namespace {

using Strings = std::vector<std::string>;

class FormLoad : public FormTest {};

TEST_F(FormLoad, WindowIsMadeAsDesigned) {
    makeForm();
    const auto& design = toolkit.design();
    EXPECT_EQ(toolkit.window().title, "B");
    EXPECT_EQ(toolkit.window().innerWidth(), firstWidth);
    EXPECT_EQ(toolkit.window().innerHeight(), firstHeight);
    EXPECT_FALSE(design.iconResource.empty());
    EXPECT_EQ(toolkit.mnuTree().caption(), "Explorer(&E)");
    // The design height, which holds until the first Form_Resize replaces it with 6000 - 315 =
    // 5685.
    EXPECT_EQ(toolkit.WebBrowser1().height(), 5655);
    EXPECT_EQ(toolkit.TreeView1().height(), 5655);
    EXPECT_FALSE(toolkit.TreeView1().visible());
    EXPECT_EQ(toolkit.ImageList1().count(), 3);
    EXPECT_TRUE(toolkit.cboAddress().entries.empty());
    EXPECT_EQ(toolkit.focus, fake::Focus::AddressBox);
}

class ProgramFolder : public FormTest, public ::testing::WithParamInterface<std::string> {};

// The list already holds the folder although no completed navigation was reported, so Form_Load
// itself records it. Form_Resize is not raised either, which means the positions checked here are
// in place before the first sizing.
TEST_P(ProgramFolder, GoesUnchangedIntoTheBoxTheBrowserAndTheList) {
    toolkit.folderOfProgram = GetParam();
    useStandardMachine();
    makeForm();
    events().Form_Load();

    const auto& box = toolkit.cboAddress();
    EXPECT_EQ(box.rect.left, 0);
    EXPECT_EQ(box.rect.top, 0);
    EXPECT_EQ(toolkit.WebBrowser1().rect.left, 0);
    EXPECT_EQ(toolkit.WebBrowser1().rect.top, boxHeight);
    EXPECT_EQ(toolkit.TreeView1().rect.left, 0);
    EXPECT_EQ(toolkit.TreeView1().rect.top, boxHeight);
    EXPECT_FALSE(toolkit.TreeView1().visible());
    EXPECT_EQ(box.text(), GetParam());
    EXPECT_EQ(toolkit.WebBrowser1().navigations, Strings{GetParam()});
    EXPECT_EQ(history(), Strings{GetParam()});
    EXPECT_EQ(toolkit.window().title, "B") << "only the browser's events write the title";
    EXPECT_EQ(toolkit.focus, fake::Focus::AddressBox);
}

// A trailing space, a "..", capitals and non-ASCII letters show that the path is neither trimmed
// nor normalised. There is no name generator, so GoogleTest numbers the cases; paths hold
// characters that test names may not contain.
INSTANTIATE_TEST_SUITE_P(Paths, ProgramFolder,
                         ::testing::Values("/opt/b", "/home/ann/My Programs/b",
                                           "/home/ann/Übersicht/ブラウザ", "/opt/b ",
                                           "/opt/B/../b"));

TEST_F(FormLoad, OneNodePerDriveInTheListersOrder) {
    auto& machine = toolkit.machine;
    machine.addDrive("e:", "/home", true, "e: [/home] Home");
    machine.addDrive("c:", "/");
    machine.addDrive("d:", "/media/cdrom", false, "d: CD-ROM");
    // e: is ready, so its root is opened during the load and has to exist; without this folder
    // Form_Load would throw.
    machine.addFolder("/home");
    makeForm();
    events().Form_Load();

    const auto& tree = toolkit.TreeView1();
    EXPECT_EQ(tree.topLevelKeys(), (Strings{"e:", "c:", "d:"}));
    for (const auto& drive : machine.drives()) {
        SCOPED_TRACE(drive.entry);
        const fake::TreeNode* node = tree.find(drive.name);
        ASSERT_NE(node, nullptr);
        // The key is the drive's name but the text is the whole entry, which may carry a label, as
        // in "e: [/home] Home".
        EXPECT_EQ(node->text, drive.entry);
        EXPECT_EQ(node->image, 1);
        EXPECT_EQ(node->selectedImage, 0);
        EXPECT_EQ(node->parent, 0);
    }
    // The order here is e:, c:, d:. Dir1 goes to "/home", then to "/", and d: without a disc
    // leaves it there.
    EXPECT_EQ(toolkit.Dir1().path(), "/") << "the root of the last ready drive";
}

struct ReadinessCase {
    const char* name;
    std::vector<bool> ready;  // of c: "/", d: "/media/cdrom", e: "/home"
    std::string dirAfterwards;
};
void PrintTo(const ReadinessCase& c, std::ostream* out) { *out << c.name; }

class DriveReadiness : public FormTest, public ::testing::WithParamInterface<ReadinessCase> {};

// Dir1 moves to the root of each ready drive in turn. With c: and d: ready it ends on
// "/media/cdrom"; with none ready it keeps its start folder.
TEST_P(DriveReadiness, EveryDriveGetsItsNodeAndDir1EndsOnTheLastReadyRoot) {
    useStandardMachine();
    // The flags are matched to the drives by position, so a case may not list more flags than the
    // machine has drives.
    for (std::size_t i = 0; i < GetParam().ready.size(); ++i)
        toolkit.machine.drive(toolkit.machine.drives()[i].name)->ready = GetParam().ready[i];
    // This is no drive's root, so finding Dir1 here afterwards proves that no drive was opened.
    toolkit.dirStartFolder = "/usr/share";
    makeForm();
    EXPECT_NO_THROW(events().Form_Load());

    EXPECT_EQ(toolkit.TreeView1().topLevelKeys(), (Strings{"c:", "d:", "e:"}));
    EXPECT_EQ(toolkit.Dir1().path(), GetParam().dirAfterwards);
    EXPECT_EQ(toolkit.fileSystemObjectsMade, 3) << "one drive query per drive";
    EXPECT_EQ(toolkit.fileSystemObjectsAlive, 0) << "each is dropped after its query";
}

INSTANTIATE_TEST_SUITE_P(
    Drives, DriveReadiness,
    ::testing::Values(ReadinessCase{"AllReady", {true, true, true}, "/home"},
                      ReadinessCase{"MiddleNotReady", {true, false, true}, "/home"},
                      ReadinessCase{"LastNotReady", {true, true, false}, "/media/cdrom"},
                      ReadinessCase{"OnlyFirstReady", {true, false, false}, "/"},
                      ReadinessCase{"NoneReady", {false, false, false}, "/usr/share"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    // Runs when the form exists but before Form_Load, so that the fault strikes during the load.
    std::function<void(fake::Toolkit&)> breakIt;
    Strings navigations;
    Strings history;
    // The nodes added before the load stopped, which tells at which drive it ended.
    Strings driveNodes;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailingStep : public FormTest, public ::testing::WithParamInterface<FailureCase> {};

// The leftovers reveal the order of the steps. A failed Navigate leaves the box written but the
// list empty, so recording comes after navigating. When e:'s root cannot be opened, the nodes are
// c: and d: without e:, so a drive is queried and opened before its node is added.
TEST_P(FailingStep, EndsStartUpThere) {
    useStandardMachine();
    makeForm();
    GetParam().breakIt(toolkit);
    EXPECT_THROW(events().Form_Load(), platform::Error);

    EXPECT_EQ(toolkit.cboAddress().text(), "/opt/b");
    EXPECT_EQ(toolkit.WebBrowser1().navigations, GetParam().navigations);
    EXPECT_EQ(history(), GetParam().history);
    EXPECT_EQ(toolkit.TreeView1().topLevelKeys(), GetParam().driveNodes);
    // The object of the query that failed must be released as well when the error passes through.
    EXPECT_EQ(toolkit.fileSystemObjectsAlive, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStep,
    ::testing::Values(
        FailureCase{"Navigate", [](auto& t) { t.WebBrowser1().failNavigate = true; }, {}, {}, {}},
        FailureCase{"FileSystemObject", [](auto& t) { t.failFileSystemObject = true; },
                    {"/opt/b"}, {"/opt/b"}, {}},
        FailureCase{"GetDriveRefusesName",
                    [](auto& t) { t.machine.drive("d:")->known = false; },
                    {"/opt/b"}, {"/opt/b"}, {"c:"}},
        FailureCase{"ReadyRootCannotBeOpened",
                    [](auto& t) { t.machine.removeFolder("/home"); },
                    {"/opt/b"}, {"/opt/b"}, {"c:", "d:"}},
        FailureCase{"DriveNameTwice",
                    [](auto& t) {
                        // The name serves as node key, so d: renamed to "c:" clashes with the node
                        // already there, and the load ends with that single node.
                        auto* drive = t.machine.drive("d:");
                        drive->name = "c:";
                        drive->entry = "c: [/media/cdrom]";
                    },
                    {"/opt/b"}, {"/opt/b"}, {"c:"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The argument is a zero-based position in the drive list: 0 to 2 are the standard drives and 3 is
// the added x:. Form_Load is left out because the unknown x: would end it with an error.
TEST_F(FormLoad, DrvAvailableAsksTheDriveQueryOnce) {
    useStandardMachine();
    toolkit.machine.addDrive("x:", "/mnt/x");
    toolkit.machine.drive("x:")->known = false;
    makeForm();

    EXPECT_TRUE(form->drvAvailable(0));
    EXPECT_FALSE(form->drvAvailable(1));
    EXPECT_TRUE(form->drvAvailable(2));
    EXPECT_THROW(form->drvAvailable(3), platform::Error) << "a name that is no drive";
    EXPECT_THROW(form->drvAvailable(4), platform::Error) << "past the end of the list";
    EXPECT_EQ(toolkit.fileSystemObjectsAlive, 0);
    // Five calls but four objects: positions 0 to 3 make one each, while position 4 fails on
    // reading the list, before an object is made.
    EXPECT_EQ(toolkit.fileSystemObjectsMade, 4);
}

}  // namespace
