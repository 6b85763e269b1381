// Marker-based redraw detection: the program's display clears the whole
// window first, so any frame it draws removes every marker pixel.
#include "redraw.h"

#include "gl_readback.h"
#include "program.h"
#include "scene.h"
#include "wait.h"

#include <GL/glut.h>

namespace {

constexpr int PASSES = 5; // GLUT answers a posted redraw in the next pass already

bool all_marked(const Image& f)
{
    return count_colour(f, MARKER) == f.width * f.height;
}

} // namespace

Image read_main_window(bool with_depth)
{
    glutSetWindow(main_window);
    return read_gl_pixels(0, 0, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT), with_depth);
}

void mark_main_window()
{
    glutSetWindow(main_window);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(MARKER.r / 255.0F, MARKER.g / 255.0F, MARKER.b / 255.0F, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glFinish();
}

bool redrawn_after_events()
{
    return wait_until(
        [] {
            const Image f = read_main_window();
            return count_colour(f, MARKER) == 0 && count_colour(f, WHITE) > 0;
        },
        2s, pump_events);
}

bool still_marked_after_events()
{
    for (int i = 0; i < PASSES; ++i) {
        pump_events();
    }
    return all_marked(read_main_window());
}

bool settle_main_window()
{
    return wait_until(
        [] {
            mark_main_window();
            return still_marked_after_events();
        },
        5s);
}
