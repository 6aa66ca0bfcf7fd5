/*
 * Gathers the fixed start-up values from which the toolkit builds the window.
 */
#include "app/form1_design.h"

platform::FormDesign form1Design() {
    platform::FormDesign design;
    design.title = "B";
    design.innerWidth = 6285;
    design.innerHeight = 6000;
    design.iconResource = "/b/window-icon.xpm";
    design.menuCaption = "Explorer(&E)";
    design.browserHeight = 5655;
    design.treeHeight = 5655;
    design.treeVisible = false;
    // The order must match the numbers 1 to 3 in pictures.
    design.pictureResources = {"/b/drive.xpm", "/b/folder-closed.xpm", "/b/folder-open.xpm"};
    return design;
}
