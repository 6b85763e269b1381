// Marker-based redraw detection: the program's display clears the whole
// window first, so any frame it draws removes every marker pixel.
#include "frame.h"

#include "program.h"
#include "scene.h"
#include "wait.h"

#include <GL/glut.h>

namespace {

// Paints the main window in one marker colour, lets events run, then reads the front buffer back
// to see whether the colour survived. settle_main_window() repaints until a mark outlasts a few
// event passes. Once that holds, a mark that vanishes points to a new redraw.
constexpr int PASSES = 5; // GLUT answers a posted redraw in the next pass already

bool all_marked(const Frame& f)
{
    return f.count(MARKER, 0) == f.width * f.height;
}

} // namespace

Rgb Frame::at(int x, int y) const
{
    // Rows stay in GL's order here, so y = 0 is the bottom row.
    const unsigned char* p = &rgb[3 * static_cast<size_t>(y * width + x)];
    return {p[0], p[1], p[2]};
}

int Frame::count(const Rgb& colour, int tolerance) const
{
    int n = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            n += near(at(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return n;
}

Frame read_frame(bool with_depth)
{
    glutSetWindow(main_window);
    Frame f;
    f.width = glutGet(GLUT_WINDOW_WIDTH);
    f.height = glutGet(GLUT_WINDOW_HEIGHT);
    f.rgb.resize(static_cast<size_t>(3) * f.width * f.height);
    glFinish();
    glReadBuffer(GL_FRONT);
    // Rows are packed without padding: at width 321 a row takes 963 bytes, where the default
    // alignment of 4 would step 964.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, f.width, f.height, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
    if (with_depth) {
        f.depth.resize(static_cast<size_t>(f.width) * f.height);
        glReadPixels(0, 0, f.width, f.height, GL_DEPTH_COMPONENT, GL_FLOAT, f.depth.data());
    }
    return f;
}

void mark_main_window()
{
    glutSetWindow(main_window);
    GLfloat clear[4];
    // The clear colour is saved and put back, or the program's next clear could paint the marker
    // itself.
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
            const Frame f = read_frame();
            // A window without markers may still be blank, so some white must show as well.
            return f.count(MARKER, 0) == 0 && f.count(WHITE) > 0;
        },
        2s, pump_events);
}

bool still_marked_after_events()
{
    for (int i = 0; i < PASSES; ++i) {
        pump_events();
    }
    return all_marked(read_frame());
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
