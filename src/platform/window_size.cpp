// Keeps the main window where it can be seen and within what the renderer
// can draw; the panel's windows keep the same renderer limit in the library.
#include "platform/window_size.h"

#include "scene.h"

#include <GL/glui_renderer_limit.h>
#include <GL/glut.h>

#include <algorithm>
#include <cstdio>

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

void fit_asked_window_to_screen()
{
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

// Asks GLUT to bring the current window within the renderer's limit when
// width x height is beyond it, saying so the first time; false then.
static bool within_renderer_limit(int width, int height)
{
    const GLUI_WindowSize fit = glui_within_renderer_limit(width, height);
    if (fit.width == width && fit.height == height) {
        return true;
    }
    if (!said_so) {
        said_so = true;
        const GLUI_WindowSize limit = glui_renderer_limit();
        std::fprintf(stderr,
                     "teapot-demo: a %dx%d window is larger than the renderer can draw (%dx%d at most); "
                     "shrinking it to %dx%d\n",
                     width, height, limit.width, limit.height, fit.width, fit.height);
    }
    glutReshapeWindow(fit.width, fit.height);
    return false;
}

void restore_asked_window_size()
{
    if (asked_width != 0 && within_renderer_limit(asked_width, asked_height)) {
        glutReshapeWindow(asked_width, asked_height);
    }
}

void reshape_within_renderer_limit(int width, int height)
{
    reshape(width, height);
    within_renderer_limit(width, height);
}

// A frame at a size the renderer cannot draw would crash it; the shrink
// brings a frame of its own at the smaller size.
void display_within_renderer_limit()
{
    if (within_renderer_limit(window_width, window_height)) {
        display();
    }
}
