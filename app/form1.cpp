#include "app/form1.h"
#include "app/form1_design.h"

Form1::Form1(platform::Toolkit& toolkit)
    // The toolkit only stores the event target here; no event is raised before the
    // constructor has finished.
    : Form1(toolkit, toolkit.createControls(form1Design(), *this)) {}

Form1::Form1(platform::Toolkit& toolkit, platform::Controls controls)
    : toolkit(toolkit),
      window(std::move(controls.window)),
      mnuTree(std::move(controls.mnuTree)),
      cboAddress(std::move(controls.cboAddress)),
      WebBrowser1(std::move(controls.WebBrowser1)),
      ImageList1(std::move(controls.ImageList1)),
      TreeView1(std::move(controls.TreeView1)),
      Drive1(std::move(controls.Drive1)),
      Dir1(std::move(controls.Dir1)) {}
