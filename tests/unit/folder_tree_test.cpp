/*
 * Drives the real Form1 on the in-memory toolkit through clicks and double clicks on its folder
 * tree. A click points Dir1 at the node's folder and hangs the subfolders listed there beneath the
 * node; a double click takes the selected node to the address box and the browser, or ends in a
 * "NO MEDIA" box. Dir1 keeps its place between events, so what a click adds can depend on the
 * clicks before it. SetUp has to run start-up first, because that makes the drive nodes the clicks
 * begin from and the "/opt/b" entries the later checks count on.
 */
#include "tests/unit/form_fixture.h"

#include "platform/error.h"

#include <map>

namespace {

using Strings = std::vector<std::string>;

// What happens between clicks: the user clicks a node, edits its text or inserts a
// disc, or a folder comes or goes on disk.
struct Action {
    // MakeFolderFirst puts the folder at the front of the listing, which lets a case tell the
    // order of the listing from the order in which nodes were added.
    enum Kind { Click, EditText, MakeFolder, MakeFolderFirst, RemoveFolder, InsertMedium } kind;
    // A node key for Click and EditText, a folder path for the folder kinds, a drive name for
    // InsertMedium. Drive nodes are keyed by name, such as "d:", and folder nodes by full path.
    std::string what;
    std::string text = {};  // the new text of EditText
};

class FolderTree : public FormTest {
protected:
    // The standard machine; start-up leaves Dir1 on "/home", the root of e:.
    void SetUp() override {
        useStandardMachine();
        start();
    }

    // Plays the actions in order. Clicks go through the form's handler; the other kinds change the
    // fake tree or machine directly and raise no event here, so the form meets the change at a
    // later click.
    void run(const std::vector<Action>& actions) {
        auto& machine = toolkit.machine;
        for (const Action& action : actions) {
            switch (action.kind) {
                case Action::Click:
                    // An error that escapes the handler is recorded as a failure, and the
                    // remaining actions still run.
                    EXPECT_NO_THROW(click(action.what)) << action.what;
                    break;
                case Action::EditText:
                    // The key stays as it was, so later steps still find the node under its old
                    // path.
                    toolkit.TreeView1().editText(action.what, action.text);
                    break;
                case Action::MakeFolder: machine.addFolder(action.what); break;
                case Action::MakeFolderFirst: machine.addFolder(action.what, 0); break;
                case Action::RemoveFolder: machine.removeFolder(action.what); break;
                // The drive must already be on the machine, because the result of the lookup is
                // dereferenced at once.
                case Action::InsertMedium: machine.drive(action.what)->ready = true; break;
            }
        }
    }

    const fake::Tree& tree() const { return toolkit.TreeView1(); }
};

// ---- NodeClick ----

struct ClickCase {
    const char* name;
    std::vector<Action> actions;
    std::map<std::string, Strings> children;  // of the nodes that matter
};
// GoogleTest finds this overload through the type's namespace and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class NodeClick : public FolderTree, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(NodeClick, AddsSubfoldersOnceEach) {
    run(GetParam().actions);
    // Nodes a case leaves out are not checked, so a case lists an empty child list where the
    // absence of children is the point.
    for (const auto& [key, expected] : GetParam().children)
        EXPECT_EQ(tree().childKeys(key), expected) << "children of " << key;
    // Folders must hang below a drive; one added without a parent would show up here.
    EXPECT_EQ(tree().topLevelKeys(), (Strings{"c:", "d:", "e:"}));
}

// The order is that of the addFolder calls in useStandardMachine. "/media" has no call of its own
// and is listed because "/media/cdrom" lies in it.
const Strings rootChildren{"/usr", "/home", "/etc", "/media"};
const Strings homeChildren{"/home/ann", "/home/bob"};
const Strings usrChildren{"/usr/lib", "/usr/share"};

// In SecondClickAppendsOnlyNewFolders "/bin" heads the new listing but lands behind the four
// existing children, followed by "/var". In FolderAlreadyElsewhereStays e: already holds
// "/home/ann" and "/home/bob", so clicking "/home" adds nothing: a key is unique in the whole
// tree. Clicking d: without a disc leaves Dir1 on "/home" from start-up, so d: receives that
// folder's children and e: then finds nothing new. After clicks on c: and "/media", Dir1 stands on
// "/media", whose one subfolder already has a node, and d: stays empty.
INSTANTIATE_TEST_SUITE_P(
    Sequences, NodeClick,
    ::testing::Values(
        ClickCase{"DriveListsItsRootInTheListersOrder", {{Action::Click, "c:"}},
                  {{"c:", rootChildren}, {"/usr", {}}}},
        ClickCase{"FolderListsItsSubfolders", {{Action::Click, "c:"}, {Action::Click, "/usr"}},
                  {{"c:", rootChildren}, {"/usr", usrChildren}}},
        ClickCase{"SecondClickAppendsOnlyNewFolders",
                  {{Action::Click, "c:"},
                   {Action::MakeFolderFirst, "/bin"},
                   {Action::MakeFolder, "/var"},
                   {Action::Click, "c:"}},
                  {{"c:", {"/usr", "/home", "/etc", "/media", "/bin", "/var"}}}},
        ClickCase{"ClickTwiceAddsNothingNew", {{Action::Click, "c:"}, {Action::Click, "c:"}},
                  {{"c:", rootChildren}}},
        ClickCase{"FolderWithoutSubfolders", {{Action::Click, "c:"}, {Action::Click, "/etc"}},
                  {{"/etc", {}}}},
        ClickCase{"FolderAlreadyElsewhereStays",
                  {{Action::Click, "e:"}, {Action::Click, "c:"}, {Action::Click, "/home"}},
                  {{"e:", homeChildren}, {"/home", {}}}},
        ClickCase{"DeletedFolderKeepsItsNode",
                  {{Action::Click, "c:"},
                   {Action::Click, "/usr"},
                   {Action::RemoveFolder, "/usr"},
                   {Action::Click, "c:"},
                   {Action::Click, "/usr"}},
                  {{"c:", rootChildren}, {"/usr", usrChildren}}},
        ClickCase{"NotReadyDriveTakesWhatTheListerStandsOn",
                  {{Action::Click, "d:"}, {Action::Click, "e:"}},
                  {{"d:", homeChildren}, {"e:", {}}}},
        ClickCase{"NotReadyDriveAfterTheListerMoved",
                  {{Action::Click, "c:"}, {Action::Click, "/media"}, {Action::Click, "d:"}},
                  {{"/media", {"/media/cdrom"}}, {"d:", {}}}},
        ClickCase{"DriveGetsAMediumLater",
                  {{Action::Click, "d:"},
                   {Action::MakeFolder, "/media/cdrom/photos"},
                   {Action::InsertMedium, "d:"},
                   {Action::Click, "d:"}},
                  {{"d:", {"/home/ann", "/home/bob", "/media/cdrom/photos"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderTree, FolderNodesShowTheirFullPathWithFolderPictures) {
    click("c:");
    click("/usr");
    for (const std::string key : {"/usr", "/home", "/usr/lib", "/usr/share"}) {
        SCOPED_TRACE(key);
        const fake::TreeNode* node = tree().find(key);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text, key);
        // Drive nodes get 1 and 0 at start-up, so these two numbers set folders apart from drives.
        EXPECT_EQ(node->image, 2);
        EXPECT_EQ(node->selectedImage, 3);
    }
    // A node refers to its parent by index, not by key; 0 marks a top-level node.
    EXPECT_EQ(tree().find("/usr/lib")->parent, tree().find("/usr")->index);
    EXPECT_EQ(toolkit.cboAddress().text(), "/opt/b") << "a click shows nothing in the browser";
    EXPECT_EQ(toolkit.WebBrowser1().navigations, Strings{"/opt/b"});
}

// ---- DblClick ----

TEST_F(FolderTree, DoubleClickShowsTheSelectedFolderInTheBrowser) {
    run({{Action::Click, "c:"}, {Action::Click, "/usr"}});
    // The last click left Dir1 on "/usr", so the result shows that the handler goes by the
    // selection and not by where Dir1 stands.
    toolkit.TreeView1().select("/usr/share");  // selected without a click
    events().TreeView1_DblClick();

    EXPECT_EQ(toolkit.cboAddress().text(), "/usr/share");
    EXPECT_EQ(toolkit.WebBrowser1().navigations, (Strings{"/opt/b", "/usr/share"}));
    EXPECT_EQ(history(), Strings{"/opt/b"}) << "the completed navigation records it";
    EXPECT_EQ(toolkit.focus, fake::Focus::AddressBox);
    EXPECT_TRUE(toolkit.messageBoxes.empty());

    reportComplete("share", "file:///usr/share");
    EXPECT_EQ(history(), (Strings{"/opt/b", "file:///usr/share"}));
}

// A drive node's text is its list entry, such as "d: [/media/cdrom]", which is no path. The
// handler therefore has to open the drive and read the root back from Dir1.
TEST_F(FolderTree, DoubleClickOnAReadyDriveShowsItsRootAsTheListerSpellsIt) {
    for (const auto& [key, root] : {std::pair{"e:", "/home"}, std::pair{"c:", "/"}}) {
        SCOPED_TRACE(key);
        toolkit.TreeView1().select(key);
        events().TreeView1_DblClick();
        EXPECT_EQ(toolkit.cboAddress().text(), root);
        EXPECT_EQ(toolkit.WebBrowser1().navigations.back(), root);
    }
    EXPECT_TRUE(toolkit.messageBoxes.empty());
}

TEST_F(FolderTree, DoubleClickTakesTheNodesTextAsThePath) {
    run({{Action::Click, "c:"}, {Action::EditText, "/usr", "/usr/share/"}});
    toolkit.TreeView1().select("/usr");
    events().TreeView1_DblClick();
    EXPECT_EQ(toolkit.cboAddress().text(), "/usr/share") << "read back from the lister";
    EXPECT_EQ(toolkit.WebBrowser1().navigations.back(), "/usr/share");
    EXPECT_TRUE(toolkit.messageBoxes.empty());
}

struct NoMediaCase {
    const char* name;
    std::vector<Action> actions;
    std::string selected;  // "" selects nothing
    // The caption of the box is the text of the selected node, also after an edit, and the window
    // title "B" when nothing is selected.
    std::string title;
};
void PrintTo(const NoMediaCase& c, std::ostream* out) { *out << c.name; }

class NoMedia : public FolderTree, public ::testing::WithParamInterface<NoMediaCase> {};

TEST_P(NoMedia, UnreachableFolderGivesNoMediaAndLeavesTheBrowser) {
    run(GetParam().actions);
    toolkit.TreeView1().select(GetParam().selected);
    // Read after the actions, since their clicks move Dir1 too; only the double click must leave
    // it in place.
    const std::string dirBefore = toolkit.Dir1().path();
    EXPECT_NO_THROW(events().TreeView1_DblClick());

    EXPECT_EQ(toolkit.messageBoxes,
              (std::vector<fake::MessageBoxShown>{
                  {"NO MEDIA", platform::MessageBoxButtons::OkOnly, GetParam().title}}));
    EXPECT_EQ(toolkit.cboAddress().text(), "/opt/b");
    EXPECT_EQ(toolkit.WebBrowser1().navigations, Strings{"/opt/b"});
    EXPECT_EQ(toolkit.Dir1().path(), dirBefore);
    EXPECT_EQ(history(), Strings{"/opt/b"});
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, NoMedia,
    ::testing::Values(
        NoMediaCase{"DriveWithoutMedium", {}, "d:", "d: [/media/cdrom]"},
        NoMediaCase{"DeletedFolder",
                    {{Action::Click, "c:"}, {Action::RemoveFolder, "/usr"}},
                    "/usr", "/usr"},
        NoMediaCase{"TextIsNoPath",
                    {{Action::Click, "c:"}, {Action::EditText, "/usr", "usr folder"}},
                    "/usr", "usr folder"},
        NoMediaCase{"NothingSelected", {}, "", "B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderTree, FailingNavigateGivesNoMediaAfterTheBoxWasWritten) {
    click("c:");
    toolkit.TreeView1().select("/home");
    // Set this late because start-up navigates as well and would already fail in SetUp.
    toolkit.WebBrowser1().failNavigate = true;
    EXPECT_NO_THROW(events().TreeView1_DblClick());

    EXPECT_EQ(toolkit.messageBoxes,
              (std::vector<fake::MessageBoxShown>{
                  {"NO MEDIA", platform::MessageBoxButtons::OkOnly, "/home"}}));
    EXPECT_EQ(toolkit.cboAddress().text(), "/home") << "what the main path did stays";
    EXPECT_EQ(toolkit.Dir1().path(), "/home");
    EXPECT_EQ(toolkit.WebBrowser1().navigations, Strings{"/opt/b"});
}

}  // namespace
