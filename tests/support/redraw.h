// Whole-window read-back of the main window, and redraw detection that leaves
// the program's display handler alone: the window is painted a marker colour
// no frame of the program contains, so a frame drawn since removes it.
#pragma once

#include "image.h"

constexpr Rgb MARKER{255, 0, 0}; // red: the program draws only yellow and white on black

// Makes the main window current and reads its whole client area at the size
// GLUT reports for it now, in window coordinates (origin at the top left).
Image read_main_window(bool with_depth = false);

// Paints the whole main window with MARKER (its clear colour is restored).
void mark_main_window();

// Runs GLUT's event loop until the program has drawn a frame over the marker
// (no marker pixel left and some white axis pixel shown), within a deadline.
bool redrawn_after_events();

// Runs a few passes of GLUT's event loop, enough to answer any pending redraw
// request, and tells whether the marker is still all there.
bool still_marked_after_events();

// Waits until the main window stops being redrawn by anything pending (the
// first expose after mapping, a resize). Stop the timer first.
bool settle_main_window();
