// The panel window's X properties that GLUT has no call for: WM_CLASS and
// the icon, so that desktops group and show the panel as the program's; its
// one size in WM_NORMAL_HINTS, which GLUT sets only when it makes the window;
// and its opening as no user's doing, so that it leaves the keyboard alone.
// They go to the X window behind the current GL drawable, on GLX's display.
#include "window_hints.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cctype>
#include <cerrno>
#include <string>

namespace glui_detail {

static Atom icon_atom(Display* display)
{
    return XInternAtom(display, "_NET_WM_ICON", False);
}

static std::vector<unsigned long> window_icon(Display* display, Window window)
{
    std::vector<unsigned long> icon;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Icons are small: a megabyte of 32-bit items is more than any holds.
    constexpr long MAX_ITEMS = 1L << 18;
    if (XGetWindowProperty(display, window, icon_atom(display), 0, MAX_ITEMS, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32) {
            // Xlib hands 32-bit items over as longs.
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            icon.assign(items, items + count);
        }
        XFree(data);
    }
    return icon;
}

WindowIdentity current_window_identity()
{
    WindowIdentity result;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    XClassHint hint{};
    if (display != nullptr && window != None && XGetClassHint(display, window, &hint) != 0) {
        result.name = hint.res_name != nullptr ? hint.res_name : "";
        result.res_class = hint.res_class != nullptr ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    if (display != nullptr && window != None) {
        result.icon = window_icon(display, window);
    }
    if (result.name.empty() || result.res_class.empty()) {
        // ICCCM's default: the name the program was started as, and that
        // name capitalised as its class.
        result.name = program_invocation_short_name;
        result.res_class = result.name;
        if (!result.res_class.empty()) {
            result.res_class[0] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(result.res_class[0])));
        }
    }
    return result;
}

void set_window_identity(const WindowIdentity& identity)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return;
    }
    XClassHint hint;
    hint.res_name = const_cast<char*>(identity.name.c_str());
    hint.res_class = const_cast<char*>(identity.res_class.c_str());
    XSetClassHint(display, window, &hint);
    if (!identity.icon.empty()) {
        XChangeProperty(display, window, icon_atom(display), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(identity.icon.data()),
                        static_cast<int>(identity.icon.size()));
    }
}

void set_size_hints(int width, int height)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return;
    }
    // Only the size changes; where the window was placed stays as it was.
    // The least and the greatest size are the same, so a window manager
    // offers no resizing: the panel has no use for another size, and one
    // of 32705 pixels or more crashes llvmpipe once the window is current.
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(display, window, &hints, &supplied);
    hints.flags |= PSize | PMinSize | PMaxSize;
    hints.width = width;
    hints.height = height;
    hints.min_width = width;
    hints.min_height = height;
    hints.max_width = width;
    hints.max_height = height;
    XSetWMNormalHints(display, window, &hints);
}

// The window GLUT is making while an OpeningUnfocused lives, and the
// connection's after-request hook that looks for it.
struct Opening {
    Display* display = nullptr;
    std::string title;
    Atom user_time = None;
    XID floor = 0;                       // every id the connection hands out later is above it
    int (*previous)(Display*) = nullptr; // the hook before, -sync's say, called on
    bool inside = false;                 // the hook's own requests run it again
    Window window = None;                // once found
    bool timed = false;                  // its _NET_WM_USER_TIME set
};
static Opening opening;

// A connection's ids count up from its own base, and another client's lie
// at least the server's smallest id range away (2^18 with 2048 clients):
// the window made is among the next ids after the floor.
constexpr XID OWN_NEXT_IDS = 1UL << 16;

static bool is_window_opening(Display* display, Window w)
{
    if (w <= opening.floor || w - opening.floor >= OWN_NEXT_IDS) {
        return false;
    }
    char* name = nullptr;
    const bool named = XFetchName(display, w, &name) != 0 && name != nullptr && opening.title == name;
    if (name != nullptr) {
        XFree(name);
    }
    return named;
}

static Window find_window_opening(Display* display)
{
    Window found = None;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == None; ++i) {
            found = is_window_opening(display, children[i]) ? children[i] : None;
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

static void mark_unfocused(Display* display, Window w)
{
    if (!opening.timed) {
        // EWMH: 0 is a time before any user action, so none asked for the window.
        const unsigned long never = 0; // Xlib takes 32-bit items as longs
        XChangeProperty(display, w, opening.user_time, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&never), 1);
        opening.timed = true;
    }
    // ICCCM: the window takes the keyboard when the window manager gives it,
    // on a click. GLUT's hints say only the state, which leaves a window
    // manager to guess, and GLUT may set them again after naming the window
    // (freeglut 3.2 does both in one call): looked at until the map.
    XWMHints* set = XGetWMHints(display, w);
    if (set != nullptr && (set->flags & InputHint) != 0 && set->input == True) {
        XFree(set);
        return;
    }
    XWMHints hints = set != nullptr ? *set : XWMHints{};
    if (set != nullptr) {
        XFree(set);
    }
    hints.flags |= InputHint;
    hints.input = True;
    XSetWMHints(display, w, &hints);
}

// Runs after each Xlib request; once glutCreateWindow has named its window,
// and before it maps it, the marks go on.
static int mark_window_opening(Display* display)
{
    if (display == opening.display && !opening.inside) {
        opening.inside = true;
        if (opening.window == None) {
            opening.window = find_window_opening(display);
        }
        if (opening.window != None) {
            mark_unfocused(display, opening.window);
        }
        opening.inside = false;
    }
    return opening.previous != nullptr ? opening.previous(display) : 0;
}

OpeningUnfocused::OpeningUnfocused(const char* title)
{
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr || opening.display != nullptr) {
        return;
    }
    opening.display = display;
    opening.title = title;
    opening.user_time = XInternAtom(display, "_NET_WM_USER_TIME", False);
    opening.floor = XAllocID(display);
    opening.previous = XSetAfterFunction(display, mark_window_opening);
}

OpeningUnfocused::~OpeningUnfocused()
{
    if (opening.display != nullptr) {
        XSetAfterFunction(opening.display, opening.previous);
        opening = Opening{};
    }
}

} // namespace glui_detail
