// Keeps the main window where it can be seen and within what the renderer
// can draw; the panel's windows keep the same renderer limit in the library.
#include "platform/window_size.h"

#include "platform/command_line.h"
#include "scene.h"

#include <GL/glui_renderer_limit.h>
#include <GL/glui_size_guard.h>
#include <GL/glut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

constexpr int X_PLACE_MIN = -32768; // X keeps a window's place in 16 signed bits
constexpr int X_PLACE_MAX = 32767;  // and every pixel of it within them

static bool said_so = false; // the shrink has been reported on stderr
static int asked_width = 0;  // the size -geometry asked for, pixels
static int asked_height = 0; // (0 while it was no larger than the screen)

// X takes any place it can hold, on the screen or not; the user is told
// once, and the window opens there all the same.
static void say_if_off_screen()
{
    const int x = glutGet(GLUT_INIT_WINDOW_X);
    const int y = glutGet(GLUT_INIT_WINDOW_Y);
    const int width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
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
    }
    // Before the cap: freeglut placed a "-" offset by the size asked for.
    say_if_off_screen();
    // The renderer's limit is only known once a GL context exists, which
    // takes a window; the screen's size is one that the limit always allows.
    const int width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    const int screen_width = glutGet(GLUT_SCREEN_WIDTH);
    const int screen_height = glutGet(GLUT_SCREEN_HEIGHT);
    if (width > screen_width || height > screen_height) {
        asked_width = width;
        asked_height = height;
        glutInitWindowSize(std::min(width, screen_width), std::min(height, screen_height));
    }
}

// Said once, whoever made the window too large.
static void say_shrunk(int width, int height, GLUI_WindowSize fit)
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
        say_shrunk(width, height, fit);
        glutReshapeWindow(fit.width, fit.height);
    }
    return false;
}

void restore_asked_window_size()
{
    glui_guard_window_size(); // another client's resize, as the renderer sees it
    if (asked_width != 0 && within_renderer_limit(asked_width, asked_height, true)) {
        glutReshapeWindow(asked_width, asked_height);
    }
}

void reshape_within_renderer_limit(int width, int height)
{
    reshape(width, height);
    within_renderer_limit(width, height, true);
}

// A frame at a size the renderer cannot draw would crash it; the shrink
// brings a frame of its own at the smaller size.
void display_within_renderer_limit()
{
    if (within_renderer_limit(window_width, window_height, false)) {
        display();
    }
}
