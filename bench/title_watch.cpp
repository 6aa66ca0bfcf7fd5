// Prints one line for every title a top-level window takes on the display:
// "<CLOCK_MONOTONIC nanoseconds> <window id> <title>". The first line, "ready", comes
// once it listens, so that a caller can start the program it times only then. Reacting
// to X events instead of polling keeps the timestamps within the server's latency.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

std::string windowTitle(Display* display, Window window, Atom netWmName, Atom utf8) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 4096, False, utf8, &type, &format,
                           &count, &remaining, &data) == Success && data && type == utf8) {
        title.assign(reinterpret_cast<char*>(data), count);
    } else if (XTextProperty text{}; XGetWMName(display, window, &text) && text.value) {
        title.assign(reinterpret_cast<char*>(text.value), text.nitems);
        XFree(text.value);
    }
    if (data) XFree(data);
    return title;
}

void report(Display* display, Window window, Atom netWmName, Atom utf8) {
    const long long when = monotonicNanoseconds();
    const std::string title = windowTitle(display, window, netWmName, utf8);
    if (title.empty()) return;
    std::printf("%lld 0x%lx %s\n", when, window, title.c_str());
    std::fflush(stdout);
}

// A window that is gone before we look at it is no failure.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "title_watch: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            const Window window = event.xcreatewindow.window;
            XSelectInput(display, window, PropertyChangeMask);
            // The title may have been set before we listened.
            report(display, window, netWmName, utf8);
        } else if (event.type == PropertyNotify && event.xproperty.state == PropertyNewValue &&
                   (event.xproperty.atom == netWmName || event.xproperty.atom == XA_WM_NAME)) {
            report(display, event.xproperty.window, netWmName, utf8);
        }
    }
}
