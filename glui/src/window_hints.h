// The panel window's X properties that GLUT has no call for (see
// window_hints.cpp). The calls act on the X window of the current GL
// drawable, on GLX's display; the opening mark on the one GLUT makes next.
// Internal to the library.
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

// While one lives, the next top-level window of the current GL context's X
// connection that is named `title` gets _NET_WM_USER_TIME 0 before it is
// mapped: opened by no user action, so a window manager leaves the keyboard
// focus where it was (EWMH); and WM_HINTS input True, so that a click on the
// window still gives it the focus (ICCCM). glutCreateWindow maps its window before it returns, so the mark
// goes on from inside it, between two of its requests.
class OpeningUnfocused {
  public:
    explicit OpeningUnfocused(const char* title);
    ~OpeningUnfocused();
    OpeningUnfocused(const OpeningUnfocused&) = delete;
    OpeningUnfocused& operator=(const OpeningUnfocused&) = delete;
};

} // namespace glui_detail
