// Keeps the main window within what the renderer can draw. -geometry, a
// window manager or xdotool can ask for a window as large as X allows (32767
// pixels); llvmpipe draws up to 16384 and crashes beyond.
#include "viewport_limit.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstdio>

// The implementation's limit, asked once; 0 until a context has answered.
static GLint max_viewport[2] = {0, 0};
static bool said_so = false; // the shrink has been reported on stderr
static int asked_width = 0;  // the size -geometry asked for, pixels
static int asked_height = 0; // (0 while it was no larger than the screen)

void cap_initial_window_size()
{
    // The limit is only known once a GL context exists, which takes a
    // window; the screen's size is one that the limit always allows.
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

void restore_asked_window_size()
{
    if (asked_width == 0) {
        return;
    }
    if (beyond_renderer_limit(asked_width, asked_height)) {
        shrink_to_renderer_limit(asked_width, asked_height);
    } else {
        glutReshapeWindow(asked_width, asked_height);
    }
}

bool beyond_renderer_limit(int width, int height)
{
    if (max_viewport[0] == 0) {
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, max_viewport);
        if (max_viewport[0] <= 0 || max_viewport[1] <= 0) {
            max_viewport[0] = max_viewport[1] = 0;
            return false; // no context to ask: nothing is drawn either
        }
    }
    return width > max_viewport[0] || height > max_viewport[1];
}

void shrink_to_renderer_limit(int width, int height)
{
    const int new_width = std::min(width, static_cast<int>(max_viewport[0]));
    const int new_height = std::min(height, static_cast<int>(max_viewport[1]));
    if (!said_so) {
        said_so = true;
        std::fprintf(stderr,
                     "teapot-demo: a %dx%d window is larger than the renderer can draw (%dx%d at most); "
                     "shrinking it to %dx%d\n",
                     width, height, max_viewport[0], max_viewport[1], new_width, new_height);
    }
    glutReshapeWindow(new_width, new_height);
}
