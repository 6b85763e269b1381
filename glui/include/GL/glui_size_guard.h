// A window's size as another X client sets it, never beyond what the
// renderer draws: the one guard for the panel's windows and the program's
// main window. Needs GL, GLX and Xlib.
#pragma once

#include <GL/glui_renderer_limit.h>

// Guards the current GLUT window, whose GL context must be current, and
// from then on every other window of its X connection from that window's
// first ConfigureNotify. The renderer, asking a guarded window's size with
// XGetGeometry whenever it sets up its buffers, is told the size within
// glui_within_renderer_limit, whatever X's own is: another client can make
// the window larger at any moment, before the program hears of it and
// shrinks it (its reshape handler), and llvmpipe cannot come back from
// buffers of 32705 pixels or more. A ConfigureNotify that another client
// sent (XSendEvent: nothing changed in X) is dropped before GLUT reads it.
void glui_guard_window_size();
