// The panel window's X properties that GLUT has no call for (see
// window_hints.cpp). The calls act on the X window of the current GL
// drawable, on GLX's display. Internal to the library.
#pragma once

#include <string>
#include <vector>

namespace glui_detail {

// What ties a window to its program on the desktop: WM_CLASS, by which
// task bars group windows, and the icon they show (_NET_WM_ICON).
struct WindowIdentity {
    std::string name;                // WM_CLASS res_name
    std::string res_class;           // WM_CLASS res_class
    std::vector<unsigned long> icon; // _NET_WM_ICON as X holds it; empty for none
};
WindowIdentity current_window_identity(); // the current window's; the program's default class if it has none
void set_window_identity(const WindowIdentity& identity); // on the current window
// WM_NORMAL_HINTS on the current window: this size, and no other, since the
// panel is sized to its controls.
void set_size_hints(int width, int height);

} // namespace glui_detail
