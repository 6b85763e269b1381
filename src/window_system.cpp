// The program's Xlib calls, on the X window behind the current GL drawable
// and through the display connection that GLX (and so freeglut) uses.
#include "window_system.h"

#include "window_icon.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <iterator>
#include <string>
#include <vector>

void set_window_class()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return;
    }
    XClassHint hint;
    hint.res_name = const_cast<char*>(WINDOW_RES_NAME);
    hint.res_class = const_cast<char*>(WINDOW_RES_CLASS);
    XSetClassHint(display, window, &hint);
    XFlush(display);
}

void set_window_icon()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return;
    }
    // Xlib takes a property of 32-bit items as an array of longs.
    const std::vector<unsigned long> items(std::begin(WINDOW_ICON), std::end(WINDOW_ICON));
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    XFlush(display);
}

bool window_manager_running()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return false;
    }
    // ICCCM: a window manager owns the selection WM_Sn of the screen n it manages.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const std::string selection = "WM_S" + std::to_string(XScreenNumberOfScreen(attributes.screen));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}
