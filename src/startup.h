// Start-up of the demo and its one way out.
#pragma once

constexpr int MAIN_WINDOW_X = 0; // screen position, pixels
constexpr int MAIN_WINDOW_Y = 0;
constexpr int MAIN_WINDOW_WIDTH = 640; // client area, pixels
constexpr int MAIN_WINDOW_HEIGHT = 480;

// Opens the main window, registers its handlers, sets the scene defaults and
// builds the panel; the caller then enters glutMainLoop. The program's own
// arguments (platform/command_line.h) are read first, before any GLUT call;
// GLUT takes its options out of argc / argv.
void start_up(int* argc, char** argv);

[[noreturn]] void quit_program(); // ends the process with status 0
