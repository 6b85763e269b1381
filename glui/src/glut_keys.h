// GLUT's input in the library's terms. Each is called inside the GLUT
// callback that received the event, the only place GLUT answers
// glutGetModifiers(); the panel may handle the event later. Internal.
#pragma once

#include "input_event.h"

namespace glui_detail {

InputEvent translated(InputEvent::Kind kind); // with Ctrl and Alt as GLUT says they are now
InputEvent mouse_event(int button, int state, int x, int y);
InputEvent char_event(unsigned char c, bool down); // glutKeyboardFunc's and glutKeyboardUpFunc's
InputEvent special_event(int key, bool down);      // glutSpecialFunc's and glutSpecialUpFunc's

} // namespace glui_detail
