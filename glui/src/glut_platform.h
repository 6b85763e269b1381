// The panels' side of GLUT: the one registry of panels, the callbacks GLUT
// calls for their windows, the timers they set, and the translation of
// GLUT's keys and buttons into the library's InputEvent. Internal.
#pragma once

#include "input_event.h"

class GLUI;

namespace glui_detail {

class Panel;

// The registry. A panel is registered by the GLUI that owns it, once its
// window exists; the first registration installs the exit handler that
// closes every panel before freeglut tears down the program's windows.
void register_panel(const GLUI* owner, Panel* panel);
void forget_panel(const Panel* panel); // when it is destroyed; timers already set for it run out
Panel* panel_of_window(int window);    // null for windows that are no panel
Panel* panel_of(const GLUI* owner);    // null once it is gone

// GLUT's callbacks on the current (new) panel window; each one hands its
// event, translated into an InputEvent, to the panel of the window GLUT
// made current for it.
void register_callbacks();

// A GLUT timer for a panel, `ms` from now: Panel::timer(which) runs then,
// with the panel's window current (open: before it has one), unless the
// panel is gone by then.
enum class PanelTimer { open, arrow_repeat, held_check, drain };
void start_timer(unsigned ms, const Panel* panel, PanelTimer which);

} // namespace glui_detail
