// The one way the panel library speaks to the user: a line on stderr in
// freeglut's manner, "glui (program): ...", so it is clear who said it.
#pragma once

namespace glui_detail {

// printf-style; the newline is added here, and any byte that is not
// printable ASCII is said as '?'. Outside text goes in through glui_quoted
// (GL/glui_printable.h), which also cuts it short.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace glui_detail
