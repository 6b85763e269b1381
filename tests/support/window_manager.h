// A real window manager (openbox) on the test's own display, for the tests
// of the program under one: started and waited for until it manages
// windows, asked what it manages, asked to close a window.
#pragma once

#include "process.h"
#include "x11.h"

#include <chrono>
#include <optional>
#include <vector>

// A property of 32-bit items, up to `max_items` of them; empty when unset.
std::vector<unsigned long> window_list_property(Display* dpy, Window w, const char* name,
                                                long max_items = 1024);

class WindowManager {
  public:
    // Returns once openbox has framed a probe window of the test's own;
    // throws, saying which, when it exits first or does not manage in time.
    explicit WindowManager(XConnection& x);

    // The managed client windows, as the window manager lists them.
    std::vector<unsigned long> clients();
    // Waits until `w` is among them.
    bool manages(Window w, std::chrono::milliseconds deadline = std::chrono::seconds(10));
    // Asks the window manager to close `w`, as its close button does; it
    // sends the client WM_DELETE_WINDOW.
    void close(Window w);

  private:
    Window root() const { return DefaultRootWindow(x.display()); }
    void wait_until_managing();

    XConnection& x;
    std::optional<ChildProcess> process;
};

// The window manager's frame around client `w`: its ancestor just below the
// root (`w` itself when it has none).
Window frame_of(Display* dpy, Window w);
