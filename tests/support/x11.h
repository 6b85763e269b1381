// The X side of end-to-end tests: finding a program's windows by title,
// reading their pixels from the screen, and sending real input with XTest.
#pragma once

#include "image.h"

// Xlib's None macro breaks GoogleTest's headers when they come after it, as
// they do in tests that include this first: the tests' build puts
// GoogleTest's ahead of every source (tests/CMakeLists.txt), so the benchmark,
// which shares this header, builds without GoogleTest.
#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

// An Xlib error handler that lets every error pass: for requests about a
// window that may have gone, which Xlib's default handler answers by ending
// the test process.
int ignore_x_error(Display* display, XErrorEvent* error);

// A connection of the test's own to the display in DISPLAY, or to the one
// named.
class XConnection {
  public:
    explicit XConnection(const char* display_name = nullptr);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* display() const { return dpy; }

    // A top-level window whose WM_NAME is `title`, once it is mapped.
    std::optional<Window> find_window(const std::string& title);
    std::optional<Window> wait_for_window(const std::string& title, std::chrono::milliseconds deadline);

    // The window's client area, in screen coordinates.
    Box geometry(Window w);
    bool is_viewable(Window w);

    // Window `w`, or the rectangle `area` of it (window coordinates, origin
    // at the top left), as the screen shows it, in one request; an empty
    // image when the window has gone.
    Image capture(Window w);
    Image capture(Window w, const Box& area);

    // Real input through XTest, delivered to whatever is under the pointer
    // or has the focus; each call flushes.
    void move_pointer(Window w, int x, int y); // window coordinates
    void button(unsigned button, bool press);
    void click(Window w, int x, int y, unsigned button = 1);
    // Waits until X has every pointer button up: under a window manager's
    // grab of a press (its click to focus) the release waits too, and a
    // pointer moved away before it would carry the release along.
    bool wait_until_buttons_up(std::chrono::milliseconds deadline);
    void key(unsigned long keysym, bool press); // a KeySym, e.g. XK_Escape
    // Press then release; a keysym on the shifted level (XK_Q, XK_R) is typed
    // with Shift held, so the program sees the capital letter.
    void tap(unsigned long keysym);
    // Each character tapped in turn: '\n' as Return, '\t' as Tab, '\b' as
    // BackSpace, any other by its Latin-1 keysym, which is its own code.
    void type(const std::string& text);
    void focus(Window w); // without a window manager

  private:
    Display* dpy;
};
