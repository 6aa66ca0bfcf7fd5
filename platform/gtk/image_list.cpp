/*
 * Loads every picture while the list is built, so that a resource that cannot be read fails there,
 * with its path in the message, and not when a row is drawn.
 */
#include "platform/gtk/image_list.h"

#include "platform/error.h"

#include <glibmm/error.h>

namespace platform::gtk {

ImageList::ImageList(const std::vector<std::string>& resourcePaths) {
    for (const std::string& path : resourcePaths) {
        try {
            pictures.push_back(Gdk::Pixbuf::create_from_resource(path));
        } catch (const Glib::Error& failure) {
            throw platform::Error("Cannot load the picture " + path + ": " + failure.what());
        }
    }
}

int ImageList::count() const { return static_cast<int>(pictures.size()); }

Glib::RefPtr<Gdk::Pixbuf> ImageList::picture(int number) const {
    if (number < 1 || number > count())
        throw platform::Error("No picture has the number " + std::to_string(number));
    // Numbers start at 1 and the vector at 0: of three pictures, number 3 is pictures[2].
    return pictures[number - 1];
}

}  // namespace platform::gtk
