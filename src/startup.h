// Start-up of the demo and its one way out.
#pragma once

// Opens the main window, registers its handlers, sets the scene defaults and
// builds the panel; the caller then enters glutMainLoop. GLUT takes its own
// options out of argc / argv.
void start_up(int* argc, char** argv);

[[noreturn]] void quit_program(); // ends the process with status 0
