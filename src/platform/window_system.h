// What the program asks of X directly, which GLUT has no call for: the main
// window's WM_CLASS, which desktops use to group the program's windows and
// to match them to its menu entry, the icon window managers and task bars
// show for a window (_NET_WM_ICON), and whether a window manager is running;
// and what GLUT leaves to the program when X changes under it: a window
// manager that died, the main window destroyed by another client.
#pragma once

constexpr const char* WINDOW_RES_NAME = "teapot-demo";  // the program's resource name
constexpr const char* WINDOW_RES_CLASS = "Teapot-demo"; // StartupWMClass in teapot-demo.desktop

// Right after the main window is made, while it is current: its WM_CLASS
// and the program's icon, every size, as _NET_WM_ICON; the panel takes both
// from it.
void label_main_window();

// After the panel is built, when -iconic was given: both windows (GLUT
// identifiers) go to their icons.
// freeglut's own -iconic would wait inside glutCreateWindow until the user
// restored each window. Without a window manager there is no icon to go
// to, and the windows stay as X leaves them.
void iconify_windows_if_asked(bool iconic, int main_window, int panel_window);

// Around glutInit: a window manager that died may leave the root window
// naming its check window (_NET_SUPPORTING_WM_CHECK); freeglut's read of
// that window fails, and between these two calls the program then starts
// as without a window manager, saying so in one line. Any other freeglut
// error, then and later, is reported as freeglut does, in its one line, and
// ends the program with status 1.
void tolerate_stale_window_manager_check(const char* program_path);
void stop_tolerating_stale_window_manager_check();
// Once the main window's handlers are registered, while it is current: from
// now on the main window destroyed by another X client, shown, unmapped or
// iconified, ends the program within a second with one line on stderr and
// exit status 1; GLUT would go on with no window to draw in.
void end_program_when_main_window_destroyed();
