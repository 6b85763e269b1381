// The X questions the panel library asks, in plain types: the desktop's
// scale resource, what X says is held down, the set-up of freeglut's X
// connection, and its errors. Xlib's headers stay inside x_display.cpp.
#pragma once

#include <optional>
#include <string>

namespace glui_detail {

// freeglut's X connection and a panel's X window, as GLX names them while
// the panel's context is current.
struct XLink {
    void* display = nullptr;  // a Display*; null when not connected
    unsigned long window = 0; // the panel's X window
};

// Links the current GLX drawable's window. The connection's held keys then
// repeat as presses alone, without a release in between, so a repeat can
// be told from a new press (a program acting on presses alone sees no
// change); and ISO_Left_Tab types CHAR_BACK_TAB (input_event.h), for every
// window of the connection, whatever lock is on (x_back_tab.h). Null display
// when no context is current.
XLink link_current_window();

// What X says now: a key other than a modifier (by the keymap of now) is down, a mouse button is
// down, the keyboard focus is on the linked window (or follows the pointer).
struct HeldInX {
    bool key_down = false;
    bool button_down = false;
    bool focused = false;
};
HeldInX held_in_x(const XLink& link);

// Input from the X server waits on the link's connection, not yet read:
// asked of the socket alone, without a request (which would bring it all
// into Xlib's queue).
bool x_input_waiting(const XLink& link);

// The X window behind the current GL drawable; 0 when none is current.
unsigned long current_x_window();

// From the first call on, X errors on freeglut's connection (that of the
// current GL context) end nothing. Xlib's own handler would end the process
// from inside the failed call, where Mesa may hold the lock that freeglut's
// teardown at exit then waits on for ever. An error about a window or
// drawable that no longer exists, as another client destroying one brings,
// is handed to `lost` (which runs inside Xlib: it may only take note, for
// the main loop to act on); any other kind of error is said once on stderr.
void trap_x_errors(void (*lost)(unsigned long window));
// Whether `window` still exists, asked on the trapped connection.
bool x_window_exists(unsigned long window);

// The Xft.dpi resource of the current GLX context's display, as its text.
std::optional<std::string> xft_dpi_resource();

} // namespace glui_detail
