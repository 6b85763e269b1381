// Marker-based redraw detection: the program's display clears the whole
// window first, so any frame it draws removes every marker pixel.
#include "redraw.h"

#include "gl_readback.h"
#include "program.h"
#include "scene.h"
#include "wait.h"
#include "x11.h"

#include <GL/glut.h>
#include <GL/glx.h>

#include <utility>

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
    Image image = read_gl_pixels(0, 0, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT), with_depth);
    // The colours as X shows them: the panel's window draws with the main
    // window's GL context, and Mesa's software renderer starts the main
    // window's front buffer afresh (black) each time the context comes back
    // to it, while the window on the screen keeps the picture.
    static XConnection x;
    Image shown = x.capture(glXGetCurrentDrawable(), box_at(0, 0, image.width, image.height));
    if (shown.width == image.width && shown.height == image.height) {
        image.pixels = std::move(shown.pixels);
        image.channel_bits = shown.channel_bits;
    }
    return image;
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
