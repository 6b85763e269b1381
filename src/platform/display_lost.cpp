// The program's end when its X connection breaks: one line and _exit(1)
// from inside the Xlib call that found it, before Xlib prints its own
// lines and before any exit handler can run.
#include "platform/display_lost.h"

#include <GL/glui_printable.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Said with write(2) and ended with _exit: the exit handlers would tear
// freeglut's windows down through the dead connection, under Mesa's lock
// that the failing call may hold (a hang), and a sanitizer build's leak
// check would add its report to the one line.
[[noreturn]] static void say_display_lost(Display* display)
{
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    const std::string line = "teapot-demo: lost the X display " +
                             glui_quoted(name != nullptr ? name : "", GLUI_MOST_VALUE_CHARS) +
                             " (its server ended or closed the connection)\n";
    const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored; // nothing more can be done about a failed word on stderr
    _exit(1);
}

static int on_io_error(Display* display)
{
    say_display_lost(display);
}

static void on_io_error_exit(Display* display, void* /*data*/)
{
    say_display_lost(display);
}

void end_program_when_display_lost()
{
    XSetIOErrorHandler(on_io_error);
}

void end_program_when_connection_lost()
{
    Display* display = glXGetCurrentDisplay();
    if (display != nullptr) {
        XSetIOErrorExitHandler(display, on_io_error_exit, nullptr);
    }
}
