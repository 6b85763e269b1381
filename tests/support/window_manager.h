// A real window manager (openbox, or another of the table's) on the test's
// own display, for the tests of the program under one: started with
// settings of its own and waited for until it manages windows, asked what
// it manages, asked to close a window.
#pragma once

#include "process.h"
#include "x11.h"

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// A property of 32-bit items, up to `max_items` of them; empty when unset.
std::vector<unsigned long> window_list_property(Display* dpy, Window w, const char* name,
                                                long max_items = 1024);

// A window manager the tests can run, and how.
struct WindowManagerKind {
    const char* name;               // as the tests' names and messages say it
    const char* program;            // on PATH
    std::vector<std::string> args;  // no session manager, nothing but managing windows
    bool needs_session_bus = false; // reads its settings over D-Bus (xfwm4 through xfconfd)
};
extern const WindowManagerKind OPENBOX;
extern const WindowManagerKind XFWM4;
// Every window manager the tests that hold under any of them run under.
extern const std::vector<WindowManagerKind> WINDOW_MANAGERS;
void PrintTo(const WindowManagerKind& kind, std::ostream* os); // its name, in a test's parameters

class WindowManager {
  public:
    // Returns once the window manager has framed a probe window of the
    // test's own; throws, saying which and with its last words, when it
    // exits first or does not manage in time. It reads its settings from a
    // configuration directory of its own, empty, so that it runs with its
    // defaults whatever the user running the tests set.
    explicit WindowManager(XConnection& x, const WindowManagerKind& kind = OPENBOX);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    const char* name() const { return kind.name; }
    // The managed client windows, as the window manager lists them.
    std::vector<unsigned long> clients();
    // Waits until `w` is among them.
    bool manages(Window w, std::chrono::milliseconds deadline = std::chrono::seconds(10));
    // Asks the window manager to close `w`, as its close button does; it
    // sends the client WM_DELETE_WINDOW.
    void close(Window w);

  private:
    Window root() const { return DefaultRootWindow(x.display()); }
    std::string bus_address() const { return "unix:path=" + home + "/bus"; }
    void start_session_bus();
    void stop(); // it, its bus and their services ended, the environment and the directory as before
    void wait_until_managing();
    std::string last_words() const; // the end of what it wrote on stderr

    XConnection& x;
    const WindowManagerKind& kind;
    std::string home; // its configuration and its log, removed after
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_environment;
    std::optional<ChildProcess> bus; // outlives the window manager, which it serves
    std::optional<ChildProcess> process;
};

// The window manager's frame around client `w`: its ancestor just below the
// root (`w` itself when it has none).
Window frame_of(Display* dpy, Window w);
