#include "platform/gtk/gtk_combo_box.h"

#include "platform/error.h"
#include "platform/gtk/dispatcher.h"
#include "platform/gtk/display_text.h"
#include "platform/gtk/units.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/entry.h>

namespace platform::gtk {

namespace {

// The character code of a key press, or 0 for a key that types no character.
int characterCode(const GdkEventKey& key) {
    if (key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return 0;
    switch (key.keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return 13;
    case GDK_KEY_BackSpace:
        return 8;
    case GDK_KEY_Escape:
        return 27;
    case GDK_KEY_Tab:  // moves the focus, types nothing
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return 0;
    default:
        return static_cast<int>(gdk_keyval_to_unicode(key.keyval));
    }
}

// Drawn as a menu, the drop-down keeps a menu item per entry and walks them all on
// every append, which makes a long history quadratic to fill; a list does not.
void dropDownAsList(Gtk::Widget& combo) {
    auto style = Gtk::CssProvider::create();
    style->load_from_data("combobox { -GtkComboBox-appears-as-list: 1; }");
    combo.get_style_context()->add_provider(style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

ComboBox::ComboBox(ControlArea& area, platform::Events& events)
    : events(events), placement(area, combo) {
    dropDownAsList(combo);
    combo.get_entry()->signal_key_press_event().connect(
        sigc::mem_fun(*this, &ComboBox::onKeyPress), false);
    changed = combo.signal_changed().connect(sigc::mem_fun(*this, &ComboBox::onChanged));
    combo.show();
    placement.setHeight(height());
}

Gtk::ComboBoxText& ComboBox::widget() { return combo; }

bool ComboBox::onKeyPress(GdkEventKey* key) {
    int KeyAscii = characterCode(*key);
    if (KeyAscii != 0)
        dispatch("cboAddress_KeyPress", [&] { events.cboAddress_KeyPress(KeyAscii); });
    return false;  // the key goes into the box as usual
}

void ComboBox::onChanged() {
    // A chosen list entry stands for its original bytes.
    const int chosen = combo.get_active_row_number();
    if (chosen < 0 || chosen >= static_cast<int>(entries.size())) return;
    writtenText = entries[chosen];
    shownText = combo.get_entry_text();
}

std::string ComboBox::text() const {
    // While the line holds what was written, the written bytes stand for it: the line
    // shows a valid copy, and cuts it off past the toolkit's limit of 65535 bytes.
    const std::string shown = combo.get_entry_text();
    return shown == shownText ? writtenText : shown;
}

void ComboBox::setText(const std::string& text) {
    changed.block();
    combo.get_entry()->set_text(displayText(text));
    changed.unblock();
    writtenText = text;
    shownText = combo.get_entry_text();
}

int ComboBox::listCount() const { return static_cast<int>(entries.size()); }

std::string ComboBox::list(int index) const {
    if (index < 0 || index >= listCount())
        throw platform::Error("Invalid list index: " + std::to_string(index));
    return entries[index];
}

void ComboBox::addItem(const std::string& entry) {
    entries.push_back(entry);
    combo.append(displayText(entry));
}

Units ComboBox::left() const { return placement.left(); }
void ComboBox::setLeft(Units left) { placement.setLeft(left); }
void ComboBox::setTop(Units top) { placement.setTop(top); }
void ComboBox::setWidth(Units width) { placement.setWidth(width); }

Units ComboBox::height() const {
    int minimum = 0, natural = 0;
    combo.get_preferred_height(minimum, natural);
    return pixelsToUnits(natural, screenDotsPerInch());
}

}  // namespace platform::gtk
