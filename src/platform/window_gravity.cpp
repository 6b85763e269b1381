// freeglut creates and maps a window within glutCreateWindow, with no call
// of the program's in between, so the program's own XMapWindow stands in
// front of Xlib's: for the one window it is armed for, it adds the gravity
// to WM_NORMAL_HINTS (what freeglut put there kept), then maps as Xlib does.
#include "platform/window_gravity.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

static const char* armed_geometry = nullptr; // the -geometry value for the next map, if any

void give_next_window_gravity_of(const char* geometry)
{
    armed_geometry = geometry;
}

static void set_gravity(Display* display, Window window, const char* geometry)
{
    // Only the gravity is taken: freeglut has placed and sized the window.
    XSizeHints program_hints{};
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int gravity = NorthWestGravity;
    XWMGeometry(display, DefaultScreen(display), geometry, "+0+0", 0, &program_hints, &x, &y, &width, &height,
                &gravity);
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(display, window, &hints, &supplied);
    hints.flags |= PWinGravity;
    hints.win_gravity = gravity;
    XSetWMNormalHints(display, window, &hints);
}

using MapWindowCall = int (*)(Display*, Window);

// Every XMapWindow of the process, freeglut's and the panel library's alike,
// comes here and goes on to Xlib's.
extern "C" int XMapWindow(Display* display, Window window)
{
    static const auto xlib_map = reinterpret_cast<MapWindowCall>(dlsym(RTLD_NEXT, "XMapWindow"));
    if (armed_geometry != nullptr) {
        set_gravity(display, window, armed_geometry);
        armed_geometry = nullptr;
    }
    return xlib_map(display, window);
}
