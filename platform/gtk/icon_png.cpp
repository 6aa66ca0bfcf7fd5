// Writes the window's icon as a PNG at build time: icon themes on the desktop read PNG,
// and the XPM stays the one source of the picture.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_png PICTURE PNG\n");
        return 2;
    }
    GError* error = nullptr;
    GdkPixbuf* picture = gdk_pixbuf_new_from_file(argv[1], &error);
    if (picture && gdk_pixbuf_save(picture, argv[2], "png", &error, nullptr)) {
        g_object_unref(picture);
        return 0;
    }
    std::fprintf(stderr, "icon_png: %s\n", error ? error->message : "cannot convert");
    if (picture) g_object_unref(picture);
    g_clear_error(&error);
    return 1;
}
