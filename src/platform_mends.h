// Where the program makes up for what the platform under it gets wrong:
// freeglut's -geometry and -iconic, a renderer that crashes on a window as
// large as X allows, and the window class and icon GLUT has no call for.
// Start-up calls these at their named points, in this order; the rest of src/ is
// the plain program.
#pragma once

// First of all: --help and --version answered (the program then ends), a
// -geometry value X cannot hold refused with one line and status 2, every
// other one completed from the main window's defaults, and -iconic taken
// out of argc / argv and kept for iconify_windows_if_asked.
void take_program_arguments(int* argc, char** argv);

// Just before and just after glutInit: a window manager that died and left
// the root window naming its check window no longer stops the start; the
// program starts as without one and says so in one line.
void start_tolerating_dead_window_manager(const char* program_path);
void stop_tolerating_dead_window_manager();

// Right after glutInit: one line on stderr when the place asked for leaves
// no part of the main window on freeglut's screen, and a size larger than
// that screen held back until the renderer's limit is known.
void fit_asked_window_to_screen();

// Right after the main window is made, while it is current: its WM_CLASS
// and icon, which the panel takes from it.
void label_main_window();

// Once the main window's handlers are registered: GLUT reaches reshape and
// display through a guard that shrinks the window when it is larger than
// the renderer can draw, and draws no frame at such a size; the window
// grows to the size -geometry asked for, within that limit.
void keep_main_window_within_renderer_limit();

// Once the main window's handlers are registered: the main window destroyed
// by another X client ends the program with one line and status 1, where
// GLUT would go on with no window to draw in.
void end_program_when_main_window_destroyed();

// After the panel is built: both windows go to their icons when -iconic
// was given.
void iconify_windows_if_asked();
