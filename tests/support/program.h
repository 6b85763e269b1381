// Runs the demo's own start-up inside a test process, so tests can call its
// handlers and read back what the real windows show.
#pragma once

#include <string>
#include <vector>

// start_up() with `args` as the command line, once per process, and nothing
// more: when it returns no event has been handled and no handler has run.
void run_start_up(const std::vector<std::string>& args = {});

// True once run_start_up (or start_program) has run in this process.
bool program_started();

// run_start_up(), then runs GLUT's event loop until both windows are shown
// and the main window has its size.
void start_program(const std::vector<std::string>& args = {});

// One pass of GLUT's event loop: pending X events, due timers, redraws.
void pump_events();

// Makes the main window current and draws one frame into it now.
void draw_frame();

// The scene as start-up leaves it (3D view, start speed, teapot at its start), but
// stopped, so no timer tick moves or redraws anything behind a test's back.
// Leaves the main window current.
void reset_scene();

// A GLUT window other than the main one, for tests of which window is
// current: the panel's window when the panel library opens one, otherwise
// a small blank window made once for the purpose. The current window is
// left as it was.
int other_window();
