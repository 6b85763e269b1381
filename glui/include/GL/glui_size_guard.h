// A window's size as another X client sets it, kept within what the
// renderer draws before GLUT hears of it: the one guard for the panel's
// windows and the program's main window. Needs GL, GLX and GLUT.
#pragma once

#include <GL/glui_renderer_limit.h>

// Guards the current GLUT window, whose GL context must be current, and
// from then on every other window of its X connection from that window's
// first ConfigureNotify (a later call names its `said`). A ConfigureNotify
// that another client sent (XSendEvent: nothing changed in X) is dropped.
// A real one is held, with the window's later events, until the loop's
// next timer check: GLUT would first make the window's context current,
// and llvmpipe cannot come back from a context made current, or a frame
// drawn, at 32705 pixels or more. The check asks X the window's size,
// shrinks it there first when it is beyond glui_within_renderer_limit, and
// GLUT then hears of that size alone, before the held events. `said` runs
// after each shrink, with no GL context made current for it: the size X
// had and the size the window gets. Meanwhile the renderer, asking a
// guarded window's size with XGetGeometry, is told the smaller size.
void glui_guard_window_size(void (*said)(int width, int height, GLUI_WindowSize fit));
