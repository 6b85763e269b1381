// A window's size as the renderer and GLUT learn it from X: the renderer
// asks XGetGeometry, here answered within its limit for a guarded window,
// and a ConfigureNotify another client sent is kept from GLUT.
#include <GL/glui_size_guard.h>

#include <array>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
// XESetWireToEvent, Xlib's documented interface for extensions; last, for
// its min and max macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

constexpr int MAX_GUARDED = 16; // the main window and a few panels

std::array<Window, MAX_GUARDED> guarded{};
int guarded_count = 0;
Display* guarded_display = nullptr;
Bool (*xlib_configure_notify)(Display*, XEvent*, xEvent*) = nullptr; // Xlib's own converter

bool is_guarded(Window window)
{
    for (int i = 0; i < guarded_count; ++i) {
        if (guarded[i] == window) {
            return true;
        }
    }
    return false;
}

void guard(Window window)
{
    if (!is_guarded(window) && guarded_count < MAX_GUARDED) {
        guarded[guarded_count++] = window;
    }
}

bool is_root(Display* dpy, Window window)
{
    for (int screen = 0; screen < ScreenCount(dpy); ++screen) {
        if (RootWindow(dpy, screen) == window) {
            return true;
        }
    }
    return false;
}

// Runs inside Xlib with its display locked: it only looks at the event and
// notes its window. False keeps the event from the queue.
Bool configure_notify_from_wire(Display* dpy, XEvent* event, xEvent* wire)
{
    if (xlib_configure_notify(dpy, event, wire) == False) {
        return False;
    }
    const XConfigureEvent& c = event->xconfigure;
    if (c.event != c.window || is_root(dpy, c.window)) {
        return True; // of a child window, or of the screen
    }
    if (c.send_event != False) {
        return False; // sent by a client: X's size is as it was
    }
    // A window of this connection not yet guarded by name (a panel between
    // its creation and its guard) is guarded from its first notice.
    guard(c.window);
    return True;
}

using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                               unsigned*);

// Xlib's own XGetGeometry, which the one below stands in front of.
GetGeometry xlib_get_geometry()
{
    static const auto real = reinterpret_cast<GetGeometry>(dlsym(RTLD_NEXT, "XGetGeometry"));
    return real;
}

} // namespace

void glui_guard_window_size()
{
    Display* dpy = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (dpy == nullptr || window == 0 || (guarded_display != nullptr && dpy != guarded_display)) {
        return;
    }
    glui_renderer_limit(); // asked now, so that the answer below makes no GL call
    if (guarded_display == nullptr) {
        guarded_display = dpy;
        xlib_configure_notify = XESetWireToEvent(dpy, ConfigureNotify, configure_notify_from_wire);
    }
    guard(window);
}

// Mesa's software renderer learns a window's size from XGetGeometry, when a
// context is made current on it and at the first drawing after a swap or a
// viewport; another client can resize the window at any moment, and GLUT
// makes the window's context current before it reports the new size. Asked
// of a guarded window, the size is the one the program shrinks it to: the
// renderer never makes buffers larger than it draws (from 32705 pixels on,
// llvmpipe's buffers overflow and it crashes), and draws the window's
// corner until the shrink is done. The executable exports this
// (glui/CMakeLists.txt), so that the renderer, loaded at run time, calls it.
extern "C" Status XGetGeometry(Display* dpy, Drawable drawable, Window* root, int* x, int* y, unsigned* width,
                               unsigned* height, unsigned* border, unsigned* depth)
{
    const Status status = xlib_get_geometry()(dpy, drawable, root, x, y, width, height, border, depth);
    if (status != 0 && dpy == guarded_display && is_guarded(drawable)) {
        const GLUI_WindowSize fit =
            glui_within_renderer_limit(static_cast<int>(*width), static_cast<int>(*height));
        *width = static_cast<unsigned>(fit.width);
        *height = static_cast<unsigned>(fit.height);
    }
    return status;
}
