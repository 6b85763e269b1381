// The panel window's X properties that GLUT has no call for (see
// window_hints.cpp). The calls act on the X window of the current GL
// drawable, on GLX's display. Internal to the library.
#pragma once

#include <string>

namespace glui_detail {

struct WindowClass {
    std::string name;      // res_name
    std::string res_class; // res_class
};
WindowClass current_window_class();                     // the current window's, or the program's default
void set_window_class(const WindowClass& window_class); // on the current window
// WM_NORMAL_HINTS on the current window: this size, and no other, since the
// panel is sized to its controls.
void set_size_hints(int width, int height);

} // namespace glui_detail
