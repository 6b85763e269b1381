// A private X display for one test process: an Xvfb server of its own, so
// tests never touch the user's screen and can run side by side.
#pragma once

#include <string>
#include <sys/types.h>

// Starts Xvfb (1280 x 1024, 24-bit) once per process and points DISPLAY at
// it; the server is stopped when the process exits. Returns the display name.
std::string use_private_display();

// A further Xvfb on a free display number, ready for clients when this
// returns; its name (":N") goes to `name`. It dies with the calling process;
// stopping it earlier is the caller's part. Throws when it does not start.
// `indirect_glx`: the server allows indirect GLX contexts (+iglx).
pid_t start_xvfb(std::string& name, bool indirect_glx = false);
