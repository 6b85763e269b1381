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

// A further Xvfb for one child alone, so that a test can kill or stop its
// server and leave the test's own display alone. It dies with this object.
class ExtraDisplay {
  public:
    ExtraDisplay() : pid(start_xvfb(display_name)) {}
    ~ExtraDisplay() { kill_now(); }
    ExtraDisplay(const ExtraDisplay&) = delete;
    ExtraDisplay& operator=(const ExtraDisplay&) = delete;

    const std::string& name() const { return display_name; }
    pid_t server_pid() const { return pid; }

    // The server dies at once, as in a crash: no goodbye to its clients.
    void kill_now();

  private:
    std::string display_name; // before pid, which is started with it
    pid_t pid = -1;
};

// DISPLAY names another display while this lives, so that a program and
// the test's connections made meanwhile go there.
class DisplayIs {
  public:
    explicit DisplayIs(const std::string& name);
    ~DisplayIs();
    DisplayIs(const DisplayIs&) = delete;
    DisplayIs& operator=(const DisplayIs&) = delete;

  private:
    std::string saved;
};
