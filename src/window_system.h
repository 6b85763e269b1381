// What the program asks of X directly, which GLUT has no call for: the main
// window's WM_CLASS, which desktops use to group the program's windows and
// to match them to its menu entry, the icon window managers and task bars
// show for a window (_NET_WM_ICON), and whether a window manager is running;
// and what GLUT leaves to the program when X changes under it: a window
// manager that died, the main window destroyed by another client.
#pragma once

constexpr const char* WINDOW_RES_NAME = "teapot-demo";  // the program's resource name
constexpr const char* WINDOW_RES_CLASS = "Teapot-demo"; // StartupWMClass in teapot-demo.desktop

// All act on the current GLUT window, whose GL context must be current.
void set_window_class();       // WM_CLASS of the current window
void set_window_icon();        // the program's icon, every size, as _NET_WM_ICON of the current window
bool window_manager_running(); // some client manages the window's screen

// Around glutInit: a window manager that died may leave the root window
// naming its check window (_NET_SUPPORTING_WM_CHECK); freeglut's read of
// that window fails, and between these two calls the program then starts
// as without a window manager, saying so in one line. Any other freeglut
// error in glutInit is reported as freeglut does, and ends the program.
void tolerate_stale_window_manager_check(const char* program_path);
void stop_tolerating_stale_window_manager_check();
// From now on, the current window (the main one) destroyed by another X
// client ends the program with one line on stderr and exit status 1; GLUT
// would go on with no window to draw in.
void end_with_main_window();
