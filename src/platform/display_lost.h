// The end of the program when its X server goes away or drops its
// connection (a crash, a logout, xkill): at once, in one line of its own
// naming the display, with status 1, whatever the panel was doing.
#pragma once

// Before glutInit: from here on the first Xlib call that finds the
// connection broken says "teapot-demo: lost the X display ..." and ends
// the process with _exit(1). Xlib's own handler would print two lines of
// its own and call exit(), whose handlers (freeglut's teardown) can wait
// for ever on a lock of Mesa's that the failed call still holds.
void end_program_when_display_lost();

// Once the main window is made, while it is current: the same end on
// freeglut's connection should another handler ever return instead.
void end_program_when_connection_lost();
