// The largest window the renderer can draw: beyond GL_MAX_VIEWPORT_DIMS
// (16384 pixels for Mesa's llvmpipe) a frame crashes it, and a window made
// near X's own limit of 32767 leaves it unable to show even smaller frames.
#pragma once

// After glutInit, before the main window is made: caps the size GLUT will
// give it (from -geometry) at the screen's, which every renderer can draw,
// and keeps the size asked for.
void cap_initial_window_size();

// Right after the main window is made, with its GL context current: grows
// it to the size that was asked for, as far as the renderer can draw.
void restore_asked_window_size();

// Whether a window of width x height is more than the renderer can draw.
// Asks the current GL context for its limit the first time; false while no
// context has answered.
bool beyond_renderer_limit(int width, int height);

// Once beyond_renderer_limit has said yes: asks GLUT to shrink the current
// window from width x height to the renderer's limit, and says so on stderr
// the first time.
void shrink_to_renderer_limit(int width, int height);
