// A window's size as another X client sets it, kept within what the
// renderer draws before GLUT hears of it: the one guard for the panel's
// windows and the program's main window. Needs GL, GLX and GLUT.
#pragma once

#include <GL/glui_renderer_limit.h>

// Guards the current GLUT window, whose GL context must be current. From
// then on a ConfigureNotify for it that X sent on another client's behalf
// (XSendEvent: nothing changed in X) is dropped, and one of a size beyond
// glui_within_renderer_limit is kept from GLUT, which would first make the
// window's context current at that size (llvmpipe cannot come back from
// that at 32705 pixels or more); the window is shrunk at the loop's next
// timer check instead, before any window is drawn, and X's own notice of
// the smaller size then reaches GLUT as usual. `said` runs after each such
// shrink, with no GL context made current for it: the size asked for and
// the size the window gets.
void glui_guard_window_size(void (*said)(int width, int height, GLUI_WindowSize fit));
