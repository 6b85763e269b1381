// Another client's resize seen as Xlib reads it off the wire, before GLUT
// does: GLUT makes a window's context current before it reports a size,
// and a context made current on a window too large for llvmpipe breaks it.
#include <GL/glui_size_guard.h>

#include <array>

#include <dlfcn.h>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
// XESetWireToEvent, Xlib's documented interface for extensions; last, for
// its min and max macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

struct Guarded {
    Window window = 0;
    void (*said)(int width, int height, GLUI_WindowSize fit) = nullptr;
    bool held = false;   // a ConfigureNotify came: its events wait for X's size
    int known_width = 0; // the size GLUT was last told, pixels
    int known_height = 0;
};

constexpr int MAX_GUARDED = 16; // the main window and a few panels
constexpr int MAX_HELD = 256;   // events held for a loop turn: a storm's worth

std::array<Guarded, MAX_GUARDED> guarded;
int guarded_count = 0;
Display* guarded_display = nullptr;
// Xlib's own converters from the wire, by event type.
std::array<Bool (*)(Display*, XEvent*, xEvent*), LASTEvent> xlib_from_wire{};
bool check_due = false; // a timer is set for check_sizes
// The events of a held window, in order: GLUT would make its context
// current for most of them (a VisibilityNotify comes with a resize).
std::array<XEvent, MAX_HELD> held;
int held_count = 0;

Guarded* guard_of(Window window)
{
    for (int i = 0; i < guarded_count; ++i) {
        if (guarded[i].window == window) {
            return &guarded[i];
        }
    }
    return nullptr;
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

bool fits(int width, int height)
{
    const GLUI_WindowSize fit = glui_within_renderer_limit(width, height);
    return fit.width == width && fit.height == height;
}

using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                               unsigned*);

// Xlib's own XGetGeometry, which the one below stands in front of.
GetGeometry xlib_get_geometry()
{
    static const auto real = reinterpret_cast<GetGeometry>(dlsym(RTLD_NEXT, "XGetGeometry"));
    return real;
}

// The window's size as X has it now; 0 x 0 once it is gone.
GLUI_WindowSize size_in_x(Window window)
{
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (xlib_get_geometry()(guarded_display, window, &root, &x, &y, &width, &height, &border, &depth) == 0) {
        return {};
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Each held window's size asked of X (after every event so far), shrunk
// there first when it is beyond the limit; GLUT then hears of that size
// alone, before the window's other held events. A GLUT timer: no window is
// made current for it.
void check_sizes(int /*unused*/)
{
    check_due = false;
    std::array<Guarded*, MAX_GUARDED> checked{};
    std::array<GLUI_WindowSize, MAX_GUARDED> asked{};
    std::array<GLUI_WindowSize, MAX_GUARDED> size{};
    int count = 0;
    for (int i = 0; i < guarded_count; ++i) {
        if (guarded[i].held) {
            guarded[i].held = false; // a ConfigureNotify from now on holds it again
            checked[count++] = &guarded[i];
        }
    }
    XSync(guarded_display, False);
    bool shrunk = false;
    for (int i = 0; i < count; ++i) {
        asked[i] = size[i] = size_in_x(checked[i]->window);
        if (size[i].width > 0 && !fits(size[i].width, size[i].height)) {
            size[i] = glui_within_renderer_limit(size[i].width, size[i].height);
            XResizeWindow(guarded_display, checked[i]->window, static_cast<unsigned>(size[i].width),
                          static_cast<unsigned>(size[i].height));
            shrunk = true;
        }
    }
    if (shrunk) {
        XSync(guarded_display, False); // applied before any window is drawn
    }

    // Put back in order: XPutBackEvent puts each before the queue.
    std::array<XEvent, MAX_HELD> kept{};
    int kept_count = 0;
    std::array<XEvent, MAX_GUARDED> told{};
    std::array<bool, MAX_GUARDED> telling{};
    for (int e = 0; e < held_count; ++e) {
        XEvent& ev = held[e];
        const Guarded* g = guard_of(ev.xany.window);
        if (g != nullptr && g->held) {
            kept[kept_count++] = ev; // a newer ConfigureNotify came meanwhile: the next check
            continue;
        }
        if (ev.type == ConfigureNotify) {
            for (int i = 0; i < count; ++i) {
                if (checked[i] == g && !telling[i]) {
                    telling[i] = true;
                    told[i] = ev;
                }
            }
        }
    }
    for (int e = held_count - 1; e >= 0; --e) {
        const Guarded* g = guard_of(held[e].xany.window);
        if (held[e].type != ConfigureNotify && (g == nullptr || !g->held)) {
            XPutBackEvent(guarded_display, &held[e]);
        }
    }
    for (int i = count - 1; i >= 0; --i) {
        Guarded& g = *checked[i];
        const bool changed = size[i].width != g.known_width || size[i].height != g.known_height;
        if (!telling[i]) { // its ConfigureNotify found no room
            told[i].xconfigure = XConfigureEvent{};
            told[i].xconfigure.type = ConfigureNotify;
            told[i].xconfigure.display = guarded_display;
            told[i].xconfigure.event = g.window;
            told[i].xconfigure.window = g.window;
        }
        if (!g.held && size[i].width > 0 && changed) {
            told[i].xconfigure.width = size[i].width;
            told[i].xconfigure.height = size[i].height;
            g.known_width = size[i].width;
            g.known_height = size[i].height;
            XPutBackEvent(guarded_display, &told[i]);
        }
    }
    held = kept;
    held_count = kept_count;
    for (int i = 0; i < count; ++i) {
        if (asked[i].width != size[i].width || asked[i].height != size[i].height) {
            if (checked[i]->said != nullptr) {
                checked[i]->said(asked[i].width, asked[i].height, size[i]);
            }
        }
    }
}

// Runs inside Xlib with its display locked: it may only look at the event,
// note it, and set a GLUT timer, which touches no X connection. False
// keeps the event from the queue.
Bool event_from_wire(Display* dpy, XEvent* event, xEvent* wire)
{
    const int type = wire->u.u.type & 0x7F;
    if (xlib_from_wire[type](dpy, event, wire) == False) {
        return False;
    }
    Guarded* g = guard_of(event->xany.window);
    if (type == ConfigureNotify) {
        const XConfigureEvent& c = event->xconfigure;
        if (c.event != c.window || is_root(dpy, c.window)) {
            return True; // of a child window, or of the screen
        }
        if (c.send_event != False) {
            return False; // sent by a client: X's size is as it was
        }
        if (g == nullptr && guarded_count < MAX_GUARDED) {
            // A window of this connection not yet guarded by name (a panel
            // between its creation and its guard): guarded already.
            g = &guarded[guarded_count++];
            *g = Guarded{};
            g->window = c.window;
        }
        if (g == nullptr) {
            return True;
        }
        g->held = true;
        if (!check_due) {
            check_due = true;
            glutTimerFunc(0, check_sizes, 0);
        }
    } else if (g == nullptr || !g->held) {
        return True;
    }
    if (held_count == MAX_HELD) {
        // The check tells GLUT the size all the same.
        return type == ConfigureNotify ? False : True;
    }
    held[held_count++] = *event;
    return False;
}

} // namespace

void glui_guard_window_size(void (*said)(int width, int height, GLUI_WindowSize fit))
{
    Display* dpy = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (dpy == nullptr || window == 0 || (guarded_display != nullptr && dpy != guarded_display)) {
        return;
    }
    glui_renderer_limit(); // asked now: the check inside Xlib makes no GL call
    if (guarded_display == nullptr) {
        guarded_display = dpy;
        for (int type = KeyPress; type < LASTEvent; ++type) {
            if (type != GenericEvent) {
                xlib_from_wire[type] = XESetWireToEvent(dpy, type, event_from_wire);
            }
        }
    }
    if (Guarded* known = guard_of(window)) {
        known->said = said; // guarded since its first ConfigureNotify
        return;
    }
    if (guarded_count == MAX_GUARDED) {
        return;
    }
    Guarded& g = guarded[guarded_count++];
    g.window = window;
    g.said = said;
    const GLUI_WindowSize now = size_in_x(window);
    g.known_width = now.width;
    g.known_height = now.height;
}

// Mesa's software renderer learns a window's size from XGetGeometry, when a
// context is made current on it and at the first drawing after a swap or a
// viewport; another client can resize the window at any moment between the
// program's checks and those. Asked of a guarded window, the size is the
// one it is being shrunk to: the renderer never makes buffers larger than
// it draws, and draws the window's corner until the shrink is done. The
// executable exports this (glui/CMakeLists.txt), so that the renderer,
// loaded at run time, calls it.
extern "C" Status XGetGeometry(Display* dpy, Drawable drawable, Window* root, int* x, int* y, unsigned* width,
                               unsigned* height, unsigned* border, unsigned* depth)
{
    const Status status = xlib_get_geometry()(dpy, drawable, root, x, y, width, height, border, depth);
    if (status != 0 && dpy == guarded_display && guard_of(drawable) != nullptr &&
        !fits(static_cast<int>(*width), static_cast<int>(*height))) {
        const GLUI_WindowSize fit =
            glui_within_renderer_limit(static_cast<int>(*width), static_cast<int>(*height));
        *width = static_cast<unsigned>(fit.width);
        *height = static_cast<unsigned>(fit.height);
    }
    return status;
}
