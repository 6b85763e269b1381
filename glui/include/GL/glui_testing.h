// Introspection for tests of programs that use the panel library: where each
// control was drawn and a few counters of the panel's own activity. Not part
// of the GLUI interface; programs have no need for it.
#pragma once

#include <GL/glui.h>

#include <vector>

// A test of a program run as a child process sets GLUI_TESTING_LAYOUT=FILE in
// its environment: after every shown frame that moved a control, the panel
// then rewrites FILE whole, one line per drawn part of a control,
//   KIND ID PART X Y W H NAME
// (KIND button, separator, radiogroup, radiobutton or spinner; PART a Part
// below as a number; the box as control_rect gives it; NAME to the line's
// end). Unset, as it is for users, the panel writes nothing.

namespace glui_testing {

// A rectangle in the panel window's pixels, origin at the top-left corner.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int center_x() const { return x + w / 2; }
    int center_y() const { return y + h / 2; }
};

// Pieces of a control that can be clicked separately.
enum class Part {
    whole,         // every control
    spinner_field, // a spinner's text field
    spinner_down,  // a spinner's decrement arrow
    spinner_up,    // a spinner's increment arrow
};

// Where `control` of `panel` was drawn in the panel's latest frame. False
// before the panel's first frame, or when the control has no such part.
bool control_rect(const GLUI* panel, const GLUI_Control* control, Rect* out, Part part = Part::whole);

// The panel's controls in the order added (a radio group's buttons after
// it), for a test to find one of a program's controls by its id or name.
std::vector<GLUI_Control*> controls(const GLUI* panel);

// Frames the panel has run so far: one per mouse button event and per key
// event that its controls look at (typed characters wait for the next
// frame), per pointer leaving the window, and per redisplay (exposure,
// reshape, a changed value; a burst of pointer motion or input asks for a
// single one).
long frame_count(const GLUI* panel);

// Whether a spinner arrow's repeat timer is still pending.
bool repeat_timer_pending(const GLUI* panel);

} // namespace glui_testing
