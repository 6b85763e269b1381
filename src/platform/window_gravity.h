// The main window's gravity as X means a -geometry value: "-0-0" puts the
// window's frame, title bar and border included, in the bottom right corner
// under a window manager, as it puts the window there without one.
#pragma once

// Just before GLUT creates the main window, with the last -geometry value
// (null for none): the next window GLUT maps gets, in its WM_NORMAL_HINTS
// and before it is mapped, the win_gravity that XWMGeometry gives for that
// value (NorthWest for "+X+Y", SouthEast for "-X-Y" and so on). freeglut
// sets no gravity, so a window manager would put the frame's top left
// corner at the place worked out for the client area.
void give_next_window_gravity_of(const char* geometry);
