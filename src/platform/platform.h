// What the program needs of X, the process and the renderer beyond GLUT's
// steps, gathered into four calls, one at each fenced point of start-up;
// the files beside this one do the work.
#pragma once

#include "platform/command_line.h"

// Before any GLUT call: SIGPIPE ignored and memory watched, the command line
// read (--help, --version, every -geometry value checked and completed with
// the main window's `defaults`, -iconic kept for the end of start-up), the
// standard descriptors made the process's own, the next window mapped given
// the gravity of -geometry, a dead window manager's check window let pass
// through glutInit, and fontconfig's configuration read on a thread
// meanwhile.
void platform_before_glut(int* argc, char** argv, const WindowPlace& defaults);

// After glutInit, before the main window is created: freeglut's errors
// reported in one line from now on, and a -geometry place beyond X refused,
// a size past the screen held back.
void platform_before_main_window();

// Right after the main window is created, while it is current: its WM_CLASS
// and icon, the size -geometry asked for (within the renderer's limit) with
// the window said when it lies off the screen, the program ended when
// another client destroys the window, the stuck-driver watchdog fed, and
// fontconfig's thread waited for, as the panel comes next.
void platform_after_main_window();

// After the panel is built (GLUT identifiers of both windows): -iconic.
void platform_after_panel(int main_window, int panel_window);
