// Keeps the main window where it can be seen and within what the renderer
// can draw; the panel's windows keep the same renderer limit in the library.
#include "platform/window_size.h"

#include "platform/command_line.h"

#include <GL/freeglut.h>
#include <GL/glui_renderer_limit.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

constexpr int X_PLACE_MIN = -32768; // X keeps a window's place in 16 signed bits
constexpr int X_PLACE_MAX = 32767;  // and every pixel of it within them

static bool said_so = false;     // the shrink has been reported on stderr
static int asked_x = 0;          // the place freeglut worked out for the size asked for,
static int asked_y = 0;          // in screen pixels
static int asked_width = 0;      // the size asked for, pixels
static int asked_height = 0;     //
static bool held_back = false;   // the size was larger than the screen, and opens smaller
static bool from_right = false;  // a "-" x offset: the right edge keeps its place
static bool from_bottom = false; // a "-" y offset: the bottom edge keeps its place

// Where a window of width x height goes: the place asked for, except that an
// edge that a "-" offset ties to the screen's far edge stays where the
// asked size put it, whatever the size the window opens at.
static int place_x(int width)
{
    return from_right ? asked_x + asked_width - width : asked_x;
}

static int place_y(int height)
{
    return from_bottom ? asked_y + asked_height - height : asked_y;
}

// X takes any place it can hold, on the screen or not; the user is told
// once, and the window opens there all the same.
static void say_if_off_screen(int x, int y, int width, int height)
{
    const int screen_width = glutGet(GLUT_SCREEN_WIDTH);
    const int screen_height = glutGet(GLUT_SCREEN_HEIGHT);
    if (x >= screen_width || y >= screen_height || x + width <= 0 || y + height <= 0) {
        std::fprintf(stderr,
                     "teapot-demo: the %dx%d main window at %+d%+d lies wholly outside the %dx%d screen\n",
                     width, height, x, y, screen_width, screen_height);
    }
}

// freeglut works a "-" offset out from the screen's far edge and the size,
// and X keeps what comes of it in 16 bits: "10x10--32767+0" would come to
// +34037 and open at -31499. A -geometry value whose window does not lie
// within X's coordinates is refused as one that X cannot read.
static void refuse_place_beyond_x(const char* geometry)
{
    const int x = glutGet(GLUT_INIT_WINDOW_X);
    const int y = glutGet(GLUT_INIT_WINDOW_Y);
    const int width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    // Both sides are at most 32767 and the offsets as large, so nothing here overflows an int.
    if (x >= X_PLACE_MIN && y >= X_PLACE_MIN && x + width - 1 <= X_PLACE_MAX &&
        y + height - 1 <= X_PLACE_MAX) {
        return;
    }
    std::fprintf(stderr,
                 "teapot-demo: bad -geometry \"%s\": it places the %dx%d main window at %+d%+d on the %dx%d "
                 "screen, beyond the %d to %+d that X keeps for a place\n",
                 geometry, width, height, x, y, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT),
                 X_PLACE_MIN, X_PLACE_MAX);
    std::exit(USAGE_ERROR);
}

void fit_asked_window_to_screen(const char* geometry)
{
    if (geometry != nullptr) {
        refuse_place_beyond_x(geometry);
        int x = 0;
        int y = 0;
        unsigned width = 0;
        unsigned height = 0;
        const int parts = XParseGeometry(geometry, &x, &y, &width, &height);
        from_right = (parts & XNegative) != 0;
        from_bottom = (parts & YNegative) != 0;
    }
    // freeglut placed a "-" offset by the size asked for.
    asked_x = glutGet(GLUT_INIT_WINDOW_X);
    asked_y = glutGet(GLUT_INIT_WINDOW_Y);
    asked_width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    asked_height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    // The renderer's limit is only known once a GL context exists, which
    // takes a window; the screen's size is one that the limit always allows.
    const int screen_width = glutGet(GLUT_SCREEN_WIDTH);
    const int screen_height = glutGet(GLUT_SCREEN_HEIGHT);
    held_back = asked_width > screen_width || asked_height > screen_height;
    if (held_back) {
        const int width = std::min(asked_width, screen_width);
        const int height = std::min(asked_height, screen_height);
        glutInitWindowSize(width, height);
        // freeglut would take a negative place for none at all, and the
        // panel's own places are not to be taken so.
        glutSetOption(GLUT_ALLOW_NEGATIVE_WINDOW_POSITION, 1);
        glutInitWindowPosition(place_x(width), place_y(height));
        glutSetOption(GLUT_ALLOW_NEGATIVE_WINDOW_POSITION, 0);
    }
}

static void say_shrinking(int width, int height, const GLUI_WindowSize& fit)
{
    if (said_so) {
        return;
    }
    said_so = true;
    const GLUI_WindowSize limit = glui_renderer_limit();
    std::fprintf(stderr,
                 "teapot-demo: a %dx%d window is more than the renderer draws (%dx%d at most, %lld pixels "
                 "in all); shrinking it to %dx%d\n",
                 width, height, limit.width, limit.height, GLUI_MAX_DRAWN_PIXELS, fit.width, fit.height);
}

// Whether width x height is within the renderer's limit. Beyond it, and
// when `ask`, GLUT is asked to bring the current window within, which is
// said the first time. Only a new size from X asks: a frame asking again
// before X's answer came would send a second request, which could undo a
// resize by another client made in between.
static bool within_renderer_limit(int width, int height, bool ask)
{
    const GLUI_WindowSize fit = glui_within_renderer_limit(width, height);
    if (fit.width == width && fit.height == height) {
        return true;
    }
    if (ask) {
        say_shrinking(width, height, fit);
        glutReshapeWindow(fit.width, fit.height);
    }
    return false;
}

void restore_asked_window_size()
{
    glui_guard_window_size(); // another client's resize, as the renderer sees it
    int width = asked_width;
    int height = asked_height;
    if (held_back) {
        const GLUI_WindowSize fit = glui_within_renderer_limit(asked_width, asked_height);
        if (fit.width != width || fit.height != height) {
            say_shrinking(width, height, fit);
        }
        width = fit.width;
        height = fit.height;
        // Place and size in one request: a window manager keeps the corner
        // that the window's gravity names for the size it is given.
        Display* display = glXGetCurrentDisplay();
        const GLXDrawable window = glXGetCurrentDrawable();
        if (display != nullptr && window != None) {
            XMoveResizeWindow(display, window, place_x(width), place_y(height), static_cast<unsigned>(width),
                              static_cast<unsigned>(height));
            XFlush(display);
        }
    }
    say_if_off_screen(place_x(width), place_y(height), width, height);
}

void shrink_if_past_renderer_limit(int width, int height)
{
    within_renderer_limit(width, height, true);
}

bool renderer_draws(int width, int height)
{
    return within_renderer_limit(width, height, false);
}
