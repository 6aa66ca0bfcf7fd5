#pragma once

#include "platform/image_list.h"

#include <gdkmm/pixbuf.h>

#include <string>
#include <vector>

namespace platform::gtk {

// The tree's pictures, loaded from the program's resources; numbered from 1.
class ImageList final : public platform::ImageList {
public:
    explicit ImageList(const std::vector<std::string>& resourcePaths);

    int count() const override;
    // Picture `number`, 1 <= number <= count(); fails with platform::Error otherwise.
    Glib::RefPtr<Gdk::Pixbuf> picture(int number) const;

private:
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> pictures;
};

}  // namespace platform::gtk
