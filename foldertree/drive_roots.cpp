#include "app/form1.h"
#include "foldertree/pictures.h"

namespace {

// A drive entry begins with the drive's name, a letter and a colon.
std::string driveName(const std::string& entry) {
    return entry.substr(0, 2);
}

}  // namespace

bool Form1::drvAvailable(int index) {
    const std::string entry = Drive1->list(index);
    const auto fileSystem = toolkit.createFileSystemObject();
    return fileSystem->GetDrive(driveName(entry))->IsReady();
}

void Form1::loadDrives() {
    const int count = Drive1->listCount();
    for (int i = 0; i < count; ++i) {
        const std::string entry = Drive1->list(i);
        if (drvAvailable(i)) Dir1->setPath(driveName(entry) + "/");
        TreeView1->addNode(driveName(entry), entry, pictures::drive);
    }
}
