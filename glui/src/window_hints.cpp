// The panel window's X properties that GLUT has no call for: WM_CLASS and
// the icon, so that desktops group and show the panel as the program's, and
// its one size in WM_NORMAL_HINTS, which GLUT sets only when it makes the window.
// Both go to the X window behind the current GL drawable, on GLX's display.
#include "window_hints.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cctype>
#include <cerrno>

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

} // namespace glui_detail
