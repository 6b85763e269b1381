// The desktop's font configuration, read on a thread of its own while GLUT
// opens the display and the main window, so that the panel's search for its
// font finds it loaded instead of reading it on the way to the first frames.
#pragma once

// After the command line and the standard descriptors, before glutInit:
// fontconfig starts reading its configuration and caches on a thread.
// Under a memory limit (ulimit -v) nothing starts: the panel reads them
// itself, with fontconfig's words about failed allocations kept quiet.
void start_reading_font_configuration();

// Before the panel is built: waits until that reading is done, if it was
// started. An exit before this point waits for it too.
void finish_reading_font_configuration();
