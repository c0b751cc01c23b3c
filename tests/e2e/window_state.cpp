// window_state WINDOW-ID maximise|fullscreen: asks the window manager to put
// a window into that state, as a pager or a keyboard shortcut does: a
// _NET_WM_STATE client message to the root window. xdotool of Debian 12
// cannot send it.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[])
{
    const bool maximise = argc == 3 && std::strcmp(argv[2], "maximise") == 0;
    if (argc != 3 || (!maximise && std::strcmp(argv[2], "fullscreen") != 0)) {
        std::fprintf(stderr, "usage: window_state WINDOW-ID maximise|fullscreen\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_state: cannot open the display\n");
        return 1;
    }
    const auto atom = [display](const char* name) { return static_cast<long>(XInternAtom(display, name, False)); };
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(argv[1], nullptr, 0);
    event.xclient.message_type = static_cast<Atom>(atom("_NET_WM_STATE"));
    event.xclient.format = 32;
    constexpr long kAdd = 1, kFromPager = 2;
    event.xclient.data.l[0] = kAdd;
    event.xclient.data.l[1] = atom(maximise ? "_NET_WM_STATE_MAXIMIZED_VERT" : "_NET_WM_STATE_FULLSCREEN");
    event.xclient.data.l[2] = maximise ? atom("_NET_WM_STATE_MAXIMIZED_HORZ") : 0;
    event.xclient.data.l[3] = kFromPager;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
