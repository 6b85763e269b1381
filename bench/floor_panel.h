// The two-window floor's panel: a second GLUT window at (660, 0) with a GL
// context of its own, drawing the demo's controls flat in GLUT's bitmap font,
// as a panel library built on GLUT alone draws them. It redraws only when X
// asks (an expose), so it costs nothing while nothing happens to it.
#pragma once

#include <GL/glut.h>

#include <cmath>

namespace floor_panel {

// The demo's panel at scale 1 is about this size; `scale` grows it as the
// demo's panel grows with GLUI_SCALE.
constexpr int WIDTH = 192; // pixels
constexpr int HEIGHT = 249;

inline double scale = 1.0;

inline int px(double v)
{
    return static_cast<int>(std::lround(v * scale));
}

inline void text(int x, int y, const char* s)
{
    void* font = scale >= 1.5 ? GLUT_BITMAP_HELVETICA_18 : GLUT_BITMAP_HELVETICA_12;
    glRasterPos2i(x, y);
    for (const char* c = s; *c != '\0'; ++c) {
        glutBitmapCharacter(font, *c);
    }
}

inline void box(int x, int y, int w, int h, bool filled)
{
    glBegin(filled ? GL_QUADS : GL_LINE_LOOP);
    glVertex2i(x, y);
    glVertex2i(x + w, y);
    glVertex2i(x + w, y + h);
    glVertex2i(x, y + h);
    glEnd();
}

// A control: its outline and its label, one row of the panel.
inline void control(int row, const char* label, bool filled)
{
    const int y = px(10 + 38 * row);
    glColor3d(0.2, 0.2, 0.2);
    box(px(10), y, px(WIDTH - 20), px(28), false);
    if (filled) {
        glColor3d(0.3, 0.5, 0.8);
        box(px(16), y + px(8), px(12), px(12), true);
    }
    glColor3d(0, 0, 0);
    text(px(filled ? 36 : 20), y + px(19), label);
}

inline void display()
{
    glClearColor(0.9F, 0.9F, 0.9F, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    control(0, "Start / Stop", false);
    control(1, "2D", false);
    control(2, "3D", true);
    control(3, "Speed:  5", false);
    control(4, "Exit", false);
    glutSwapBuffers();
}

// Opens the panel beside the main window, leaving the main window current.
inline void open(double panel_scale)
{
    scale = panel_scale;
    const int main_window = glutGetWindow();
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowPosition(660, 0);
    glutInitWindowSize(px(WIDTH), px(HEIGHT));
    glutCreateWindow("GLUT floor panel");
    glutDisplayFunc(display);
    glutSetWindow(main_window);
}

} // namespace floor_panel
