// The largest window the renderer can draw: beyond GL_MAX_VIEWPORT_DIMS
// (16384 pixels for Mesa's llvmpipe) a frame crashes it, and a window made
// near X's own limit of 32767 leaves it unable to show even smaller frames.
#pragma once

// After glutInit, before the main window is made: caps the size GLUT will
// give it (from -geometry) at the screen's, which every renderer can draw.
void cap_initial_window_size();

// Right after the main window is made, with its GL context current: grows
// it to the size that was asked for, as far as the renderer can draw.
void restore_asked_window_size();

// True when a window of width x height can be drawn. When it cannot, asks
// GLUT to shrink the current window to the limit, says so on stderr the
// first time, and returns false: no frame may be drawn until the smaller
// size arrives. The main window's GL context must be current.
bool within_viewport_limit(int width, int height);
