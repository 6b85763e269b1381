// The library's messages: one prefix naming the library and the program it
// runs in, written as one line so messages from two sources never interleave,
// and one printable line whatever outside text came into it.
#include "message.h"

#include <GL/glui_printable.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace glui_detail {

void say(const char* format, ...)
{
    // One buffered write: stderr is unbuffered, and a prefix written apart
    // from its text could be split by another thread's or process's output.
    char text[1024];
    int used = std::snprintf(text, sizeof text, "glui (%s): ", program_invocation_short_name);
    if (used < 0 || static_cast<size_t>(used) >= sizeof text) {
        used = 0;
    }
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text + used, sizeof text - static_cast<size_t>(used), format, args);
    va_end(args);
    if (n >= 0) {
        // Outside text is quoted and cut where it is put in (glui_quoted);
        // this is the net under it, for the program's name and anything missed.
        std::fprintf(stderr, "%s\n", glui_printable(text, sizeof text).c_str());
    }
}

} // namespace glui_detail
