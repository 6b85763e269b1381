// The one registry of panels and how panels end: every panel is found here
// by its GLUT window or its place, and here the panels are
// closed at exit and let go when another X client destroys their window.
// Internal.
#pragma once

namespace glui_detail {

class Panel;

// A panel is registered by the GLUI that owns it, before its window
// exists; the first registration installs the exit handler that closes
// every panel before freeglut tears down the program's windows.
void register_panel(Panel* panel);
void forget_panel(const Panel* panel); // when it is destroyed; timers already set for it run out
Panel* panel_of_window(int window);    // null for windows that are no panel

// A panel's place in the registry, which never changes: -1 for one not
// registered (or gone); panel_at(place) is null once it is gone.
int place_of(const Panel* panel);
Panel* panel_at(int place);

// The X window behind the current GLUT window is the panel's: from then on
// its loss to another client is noticed, and the panel is let go of (its
// GLUT window closed, its events and timers ending) while the program goes
// on without it.
void watch_panel_window(Panel* panel);
// The panel's window was hidden (as a destroyed window is first, and an
// unmapped or iconified one may be destroyed later) or shown again: while
// it is hidden, whether it is gone is checked from the main loop, at once
// and then four times a second.
void check_panel_window(const Panel* panel, bool hidden);

} // namespace glui_detail
