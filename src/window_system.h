// What the program asks of X directly, which GLUT has no call for: the main
// window's WM_CLASS, which desktops use to group the program's windows and
// to match them to its menu entry, the icon window managers and task bars
// show for a window (_NET_WM_ICON), and whether a window manager is running.
#pragma once

constexpr const char* WINDOW_RES_NAME = "teapot-demo";  // the program's resource name
constexpr const char* WINDOW_RES_CLASS = "Teapot-demo"; // StartupWMClass in teapot-demo.desktop

// All act on the current GLUT window, whose GL context must be current.
void set_window_class();       // WM_CLASS of the current window
void set_window_icon();        // the program's icon, every size, as _NET_WM_ICON of the current window
bool window_manager_running(); // some client manages the window's screen
