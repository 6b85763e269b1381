// The main window's size and place against the screen and the renderer:
// -geometry, a window manager or xdotool can ask for a window as large as X
// allows (32767 pixels) or wholly off the screen; the renderer draws up to
// its limit (glui_renderer_limit.h) and crashes beyond.
#pragma once

// Right after glutInit, with the last -geometry value (null for none): a
// place that X cannot keep refused with one line and status 2, and a size
// larger than freeglut's screen held back until the renderer's limit is
// known, the window then opening at the screen's size with the corner that
// a "-" offset names where the asked size would have put it.
void fit_asked_window_to_screen(const char* geometry);

// Once the main window and its context exist: grows it to the size that
// was asked for, as far as the renderer can draw, keeping that corner; one
// line on stderr when the window, at the size and place it opens, has no
// part on the screen. From then on it keeps another client's resize beyond
// that limit from the renderer, and a sent notice of a size X never gave
// it from GLUT (GL/glui_renderer_limit.h).
void restore_asked_window_size();

// The main window's reshape, with the size X gave it: past the renderer's
// limit, GLUT is asked to bring the current window within it, which is said
// once on stderr. Only a new size from X asks: a frame asking again before
// X's answer came would send a second request, which could undo a resize
// by another client made in between.
void shrink_if_past_renderer_limit(int width, int height);

// The main window's display: whether a frame of width x height is within
// the renderer's limit. Past it the renderer would crash; the shrink that
// reshape asked for brings a frame of its own.
bool renderer_draws(int width, int height);
