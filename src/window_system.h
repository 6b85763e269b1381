// The two things the program asks of X directly, which GLUT has no call
// for: the main window's WM_CLASS, which desktops use to group the program's
// windows and to match them to its menu entry, and whether a window manager
// is running.
#pragma once

constexpr const char* WINDOW_RES_NAME = "teapot-demo";  // the program's resource name
constexpr const char* WINDOW_RES_CLASS = "Teapot-demo"; // StartupWMClass in teapot-demo.desktop

// Both act on the current GLUT window, whose GL context must be current.
void set_window_class();       // WM_CLASS of the current window
bool window_manager_running(); // some client manages the window's screen
