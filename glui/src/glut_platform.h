// The panels' side of GLUT: the callbacks GLUT calls for their windows and
// the timers they set (the registry of panels is panel_registry.h).
// Internal.
#pragma once

namespace glui_detail {

class Panel;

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
