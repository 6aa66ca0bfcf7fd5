#pragma once

#include "platform/combo_box.h"
#include "platform/events.h"
#include "platform/gtk/control_area.h"

#include <gtkmm/comboboxtext.h>

#include <string>
#include <vector>

namespace platform::gtk {

// The address box on a GtkComboBoxText with an entry. Raises KeyPress on `events` for
// each character key typed into the entry, and lets the key through.
class ComboBox final : public platform::ComboBox {
public:
    ComboBox(ControlArea& area, platform::Events& events);

    Gtk::ComboBoxText& widget();

    std::string text() const override;
    void setText(const std::string& text) override;
    int listCount() const override;
    std::string list(int index) const override;
    void addItem(const std::string& entry) override;

    Units left() const override;
    void setLeft(Units left) override;
    void setTop(Units top) override;
    void setWidth(Units width) override;
    Units height() const override;

private:
    bool onKeyPress(GdkEventKey* key);
    void onChanged();

    platform::Events& events;
    Gtk::ComboBoxText combo{true};
    Placement placement;
    // The bytes as written; the widget holds their displayable copies.
    std::vector<std::string> entries;
    std::string writtenText;
    std::string shownText;
    sigc::connection changed;
};

}  // namespace platform::gtk
