// XTest input and screen read-back for end-to-end tests of the real binary.
#include "x11.h"

#include "wait.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

XConnection::XConnection(const char* display_name) : dpy(XOpenDisplay(display_name))
{
    if (dpy == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
}

XConnection::~XConnection()
{
    XCloseDisplay(dpy);
}

static std::optional<Window> search(Display* dpy, Window w, const std::string& title, int depth)
{
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) != 0 && name != nullptr) {
        const bool match = title == name;
        XFree(name);
        if (match) {
            return w;
        }
    }
    // A window manager reparents clients one or two levels down.
    if (depth == 0) {
        return std::nullopt;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        found = search(dpy, children[i], title, depth - 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::optional<Window> XConnection::find_window(const std::string& title)
{
    auto w = search(dpy, DefaultRootWindow(dpy), title, 3);
    if (w && is_viewable(*w)) {
        return w;
    }
    return std::nullopt;
}

std::optional<Window> XConnection::wait_for_window(const std::string& title,
                                                   std::chrono::milliseconds deadline)
{
    std::optional<Window> w;
    wait_until([&] { return (w = find_window(title)).has_value(); }, deadline);
    return w;
}

Geometry XConnection::geometry(Window w)
{
    XWindowAttributes a;
    XGetWindowAttributes(dpy, w, &a);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

bool XConnection::is_viewable(Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, w, &a) != 0 && a.map_state == IsViewable;
}

Rgb XConnection::pixel(Window w, int x, int y)
{
    XImage* image = XGetImage(dpy, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {-1, -1, -1};
    }
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

void XConnection::move_pointer(Window w, int x, int y)
{
    const Geometry g = geometry(w);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), g.x + x, g.y + y, CurrentTime);
    XFlush(dpy);
}

void XConnection::button(unsigned b, bool press)
{
    XTestFakeButtonEvent(dpy, b, press ? True : False, CurrentTime);
    XFlush(dpy);
}

void XConnection::click(Window w, int x, int y, unsigned b)
{
    move_pointer(w, x, y);
    button(b, true);
    button(b, false);
}

void XConnection::key(unsigned long keysym, bool press)
{
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    XTestFakeKeyEvent(dpy, code, press ? True : False, CurrentTime);
    XFlush(dpy);
}

void XConnection::tap(unsigned long keysym)
{
    key(keysym, true);
    key(keysym, false);
}

void XConnection::focus(Window w)
{
    XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
}
