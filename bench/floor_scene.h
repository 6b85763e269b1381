// The floor's frame: the demo's picture (start-up camera, yellow wire teapot,
// white axes with ticks) drawn with plain GL and GLUT calls and nothing else,
// so the benchmarks can tell what the demo costs on top of it.
#pragma once

#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>

namespace floor_scene {

constexpr double PI_APPROX = 3.141592;
constexpr double AZIMUTH = 60 * PI_APPROX / 180;   // radians
constexpr double ELEVATION = 25 * PI_APPROX / 180; // radians
constexpr double DISTANCE = 50.0;                  // scene units
constexpr double STEP = 5 * PI_APPROX / 180;       // phase per tick at speed 5, radians

inline int width = 640; // pixels
inline int height = 480;
inline double teapot_x = 5.0; // scene units
inline double phase = 0.0;    // radians

inline void init()
{
    glClearColor(0, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
}

inline void reshape(int w, int h)
{
    width = w;
    height = h;
    glViewport(0, 0, w, h);
    glLoadIdentity();
    gluPerspective(30.0, static_cast<double>(w > 0 ? w : 1) / (h > 0 ? h : 1), 1.0, 100.0);
    gluLookAt(DISTANCE * std::cos(ELEVATION) * std::cos(AZIMUTH),
              DISTANCE * std::cos(ELEVATION) * std::sin(AZIMUTH), DISTANCE * std::sin(ELEVATION), 0, 0, 1, 0,
              0, 1);
}

inline void display()
{
    reshape(width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glColor3d(1, 1, 0);
    glTranslated(teapot_x, 5.0, 0.0);
    glLineWidth(1.0);
    glutWireTeapot(4.0);
    glPopMatrix();

    glPushMatrix();
    glColor3d(1, 1, 1);
    glLineWidth(2.0);
    glBegin(GL_LINES);
    glVertex3d(0, -40, 0);
    glVertex3d(0, 40, 0);
    glVertex3d(-40, 0, 0);
    glVertex3d(40, 0, 0);
    glVertex3d(0, 0, 0);
    glVertex3d(0, 0, 20);
    for (int i = 1; i <= 10; ++i) {
        glVertex3d(i, 1, 0);
        glVertex3d(i, -1, 0);
    }
    for (int i = 1; i <= 10; ++i) {
        glVertex3d(0, 1, i);
        glVertex3d(0, -1, i);
    }
    glEnd();
    glPopMatrix();
    glFlush();
}

// One tick's motion, as the demo's timer does it at speed 5.
inline void advance()
{
    teapot_x = std::cos(phase) * 5.0;
    phase += STEP;
}

} // namespace floor_scene
