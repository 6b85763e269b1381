// The program's Xlib calls, on the X window behind the current GL drawable
// and through the display connection that GLX (and so freeglut) uses.
#include "window_system.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

#include <string>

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
