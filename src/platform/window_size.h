// The main window's size and place against the screen and the renderer:
// -geometry, a window manager or xdotool can ask for a window as large as X
// allows (32767 pixels) or wholly off the screen; the renderer draws up to
// its limit (glui_renderer_limit.h) and crashes beyond.
#pragma once

// Right after glutInit, with the last -geometry value (null for none): a
// place that X cannot keep refused with one line and status 2, one line on
// stderr when the place asked for leaves no part of the main window on
// freeglut's screen, and a size larger than that screen held back until
// the renderer's limit is known.
void fit_asked_window_to_screen(const char* geometry);

// Once the main window and its context exist: grows it to the size that
// was asked for, as far as the renderer can draw, and from then on keeps
// another client's resize beyond that limit from the renderer, and a sent
// notice of a size X never gave it from GLUT (GL/glui_size_guard.h).
void restore_asked_window_size();

// The main window's reshape and display as GLUT calls them: reshape and
// display (scene.h), except that a window larger than the renderer can
// draw is shrunk to its limit, said once on stderr, and gets no frame at
// that size.
void reshape_within_renderer_limit(int width, int height);
void display_within_renderer_limit();
