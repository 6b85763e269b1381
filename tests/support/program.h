// Runs the demo's own start-up inside a test process, so tests can call its
// handlers and read back what the real windows show.
#pragma once

#include <string>
#include <vector>

// start_up() with `args` as the command line, once per process, then runs
// GLUT's event loop until the main window is mapped and has its size.
void start_program(const std::vector<std::string>& args = {});

// One pass of GLUT's event loop: pending X events, due timers, redraws.
void pump_events();

// Makes the main window current and draws one frame into it now.
void draw_frame();
