// The renderer's size limit, asked once for every window of the process
// (the panels and the program's main window share one renderer), and a
// window's size as the renderer and GLUT learn it from X: the renderer asks
// XGetGeometry, here answered within that limit for a guarded window (and
// with its last answer for a window that is gone), and a ConfigureNotify
// another client sent is kept from GLUT.
#include <GL/glui_renderer_limit.h>

#include "message.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
// XESetWireToEvent, Xlib's documented interface for extensions; last, for
// its min and max macros.
#include <X11/Xlibint.h>
#undef min
#undef max

// No renderer draws less than this, nor more than that: GL asks for
// at least the screen's size, and the largest answer known is 32768.
constexpr int PLAUSIBLE_LIMIT_MIN = 1024;
constexpr int PLAUSIBLE_LIMIT_MAX = 65536;

GLUI_WindowSize glui_renderer_limit()
{
    static GLUI_WindowSize limit;
    static bool answered = false;
    if (!answered) {
        GLint dims[2] = {-1, -1};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims); // leaves dims as they are without a context
        answered = dims[0] != -1 || dims[1] != -1;
        if (dims[0] >= PLAUSIBLE_LIMIT_MIN && dims[1] >= PLAUSIBLE_LIMIT_MIN &&
            dims[0] <= PLAUSIBLE_LIMIT_MAX && dims[1] <= PLAUSIBLE_LIMIT_MAX) {
            limit.width = dims[0];
            limit.height = dims[1];
        } else if (answered) {
            // A broken driver (indirect GLX has answered 18903090 x 244):
            // the budget of pixels alone keeps the windows drawable.
            glui_detail::say("the renderer says it draws up to %dx%d pixels, which no renderer does; taking "
                             "no limit of its own but %lld pixels in all",
                             dims[0], dims[1], GLUI_MAX_DRAWN_PIXELS);
        }
    }
    return limit;
}

GLUI_WindowSize glui_within_renderer_limit(int width, int height)
{
    GLUI_WindowSize fit{width, height};
    const GLUI_WindowSize limit = glui_renderer_limit();
    if (limit.width != 0) {
        fit.width = std::min(fit.width, limit.width);
        fit.height = std::min(fit.height, limit.height);
    }
    const long long pixels = static_cast<long long>(fit.width) * fit.height;
    if (fit.width > 0 && fit.height > 0 && pixels > GLUI_MAX_DRAWN_PIXELS) {
        // Rounded down, so the result is within the budget and stays as it is.
        const double k = std::sqrt(static_cast<double>(GLUI_MAX_DRAWN_PIXELS) / static_cast<double>(pixels));
        fit.width = std::max(1, static_cast<int>(fit.width * k));
        fit.height = std::max(1, static_cast<int>(fit.height * k));
    }
    return fit;
}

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

// A drawable's last answer from X, given again when X can no longer answer.
struct Geometry {
    Display* display;
    Drawable drawable;
    Window root;
    int x;
    int y;
    unsigned width;
    unsigned height;
    unsigned border;
    unsigned depth;
};

constexpr int MAX_ANSWERED = 16; // the windows the renderer draws to, with room
std::array<Geometry, MAX_ANSWERED> answered{};
int answered_next = 0; // the oldest answer, replaced by the next new drawable

Geometry* answer_of(Display* dpy, Drawable drawable)
{
    for (Geometry& g : answered) {
        if (g.display == dpy && g.drawable == drawable) {
            return &g;
        }
    }
    return nullptr;
}

void remember(const Geometry& g)
{
    Geometry* slot = answer_of(g.display, g.drawable);
    if (slot == nullptr) {
        slot = &answered[answered_next];
        answered_next = (answered_next + 1) % MAX_ANSWERED;
    }
    *slot = g;
}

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
// Asked of a window another client has destroyed, Xlib's call fails and
// leaves the answer unset, and the renderer does not look at the status:
// it would size its buffers by whatever its stack held and read past them
// at the next swap (Mesa 25 crashes so when a panel that is drawing loses
// its window). A failed call answers the drawable's last size instead, or
// nothing at all, so the renderer keeps its buffers until the program
// hears of the loss.
extern "C" Status XGetGeometry(Display* dpy, Drawable drawable, Window* root, int* x, int* y, unsigned* width,
                               unsigned* height, unsigned* border, unsigned* depth)
{
    const Status status = xlib_get_geometry()(dpy, drawable, root, x, y, width, height, border, depth);
    if (status == 0) {
        const Geometry* last = answer_of(dpy, drawable);
        const Geometry g = last != nullptr ? *last : Geometry{dpy, drawable, None, 0, 0, 0, 0, 0, 0};
        *root = g.root;
        *x = g.x;
        *y = g.y;
        *width = g.width;
        *height = g.height;
        *border = g.border;
        *depth = g.depth;
        return status;
    }
    if (dpy == guarded_display && is_guarded(drawable)) {
        const GLUI_WindowSize fit =
            glui_within_renderer_limit(static_cast<int>(*width), static_cast<int>(*height));
        *width = static_cast<unsigned>(fit.width);
        *height = static_cast<unsigned>(fit.height);
    }
    remember({dpy, drawable, *root, *x, *y, *width, *height, *border, *depth});
    return status;
}
