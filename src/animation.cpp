// The animation timer. It re-arms itself for the life of the process; while
// the animation is stopped a tick does nothing else, so the phase and the
// teapot's place are kept for the restart. GLUT times it on the monotonic
// clock (platform/glut_clock.cpp), so it keeps its period whatever the
// wall clock does.
#include "animation.h"

#include "scene.h"

#include <GL/glut.h>

#include <cmath>

void timer(int /*value*/)
{
    // After an event in the panel its window stays current; the redraw
    // request must go to the main window.
    glutSetWindow(main_window);
    if (running == 1) {
        // The frame answering this request is drawn after the callback
        // returns, so it shows the position set below.
        glutPostRedisplay();
        // The position uses the phase from before this tick's step.
        teapot_x = std::cos(phase) * TEAPOT_SWING;
        phase = (speed * PI_APPROX) / 180 + phase;
    }
    glutTimerFunc(TIMER_INTERVAL_MS, timer, 0);
}
