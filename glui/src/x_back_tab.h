// Shift+Tab on freeglut's X connection, as a character the panel reads,
// whatever lock (Caps Lock, Num Lock, Scroll Lock) is on. Xlib's headers
// stay inside x_back_tab.cpp.
#pragma once

namespace glui_detail {

// From the first call on, ISO_Left_Tab types CHAR_BACK_TAB (input_event.h)
// on `display` (a Display*, freeglut's one connection), for every window of
// it, with or without locks on.
void bind_back_tab(void* display);

// Takes the keymap as it is now: which keys give ISO_Left_Tab with Shift,
// and which modifiers the lock keys set. The keymap may change while the
// program runs (setxkbmap, xmodmap); what it was at the latest call holds.
void refresh_back_tab_keys(void* display);

} // namespace glui_detail
