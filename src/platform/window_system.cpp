// The program's Xlib calls, on the X window behind the current GL drawable
// and through the display connection that GLX (and so freeglut) uses.
#include "platform/window_system.h"

#include "window_icon.h"

#include <GL/freeglut.h>
#include <GL/glui_printable.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

static void set_window_class()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return;
    }
    XClassHint hint;
    hint.res_name = const_cast<char*>(WINDOW_RES_NAME);
    hint.res_class = const_cast<char*>(WINDOW_RES_CLASS);
    XSetClassHint(display, window, &hint);
    XFlush(display);
}

static void set_window_icon()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return;
    }
    // Xlib takes a property of 32-bit items as an array of longs.
    const std::vector<unsigned long> items(std::begin(WINDOW_ICON), std::end(WINDOW_ICON));
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    XFlush(display);
}

static bool window_manager_running()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return false;
    }
    // ICCCM: a window manager owns the selection WM_Sn of the screen n it manages.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const std::string selection = "WM_S" + std::to_string(XScreenNumberOfScreen(attributes.screen));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

void label_main_window()
{
    set_window_class();
    set_window_icon();
}

void iconify_windows_if_asked(bool iconic, int main_window, int panel_window)
{
    if (!iconic || !window_manager_running()) {
        return;
    }
    glutSetWindow(panel_window);
    glutIconifyWindow();
    glutSetWindow(main_window);
    glutIconifyWindow();
}

static bool stale_check_seen = false;        // the root names a check window that is not there
static Window stale_check_window = None;     // the window it names (0 being one such name)
static XErrorHandler xlib_handler = nullptr; // Xlib's own, for every other error then
static const char* program_path = "";

static int on_init_x_error(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_GetProperty) {
        stale_check_seen = true;
        stale_check_window = error->resourceid;
        return 0;
    }
    return xlib_handler != nullptr ? xlib_handler(display, error) : 0;
}

// Any freeglut error as freeglut itself says it, but on one printable line
// (its text can carry a display name from the command line), and the end it
// brings, without the exit handlers: when no context can be made, their
// teardown would only add Xlib's report of the request that failed. Under a
// memory limit (ulimit -v), no context or no window format is the GL
// driver short of memory (its loader could not map it, or it could not set
// up), and said so.
static void report_freeglut_error(const char* format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    struct rlimit limit = {};
    const bool limited = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    const bool no_context =
        std::strstr(text, "Unable to create") != nullptr && std::strstr(text, "context") != nullptr;
    // freeglut 3.4's word when the driver offered no frame buffer format at all
    const bool no_format = std::strstr(text, "FBConfig with necessary capabilities not found") != nullptr;
    if (limited && (no_context || no_format)) {
        std::fprintf(
            stderr,
            "teapot-demo: out of memory: the GL driver could %s with the address space limited to %lu "
            "KiB (ulimit -v)\n",
            no_context ? "make no context" : "offer no window format",
            static_cast<unsigned long>(limit.rlim_cur / 1024));
    } else {
        std::fprintf(stderr, "freeglut (%s): %s\n",
                     glui_printable(program_path, GLUI_MOST_PATH_CHARS).c_str(),
                     glui_printable(text, sizeof text).c_str());
    }
    std::fflush(nullptr);
    std::_Exit(1);
}

// freeglut reports the failed read as an error of its own, and carries on
// when the program's handler returns, reading the property as unset.
static void on_init_freeglut_error(const char* format, va_list args)
{
    if (stale_check_seen) {
        std::fprintf(
            stderr,
            "teapot-demo: the root window names 0x%lx as its window manager's check window, which no "
            "longer exists (a window manager that died?); starting as without one (`xprop -root "
            "-remove _NET_SUPPORTING_WM_CHECK` clears the stale name)\n",
            stale_check_window);
        stale_check_seen = false;
        return;
    }
    report_freeglut_error(format, args);
}

void tolerate_stale_window_manager_check(const char* path)
{
    program_path = path != nullptr ? path : "";
    xlib_handler = XSetErrorHandler(on_init_x_error);
    glutInitErrorFunc(on_init_freeglut_error);
}

void stop_tolerating_stale_window_manager_check()
{
    glutInitErrorFunc(report_freeglut_error);
    XSetErrorHandler(xlib_handler);
}

static Display* main_display = nullptr;
static Window main_x_window = None;
static bool main_window_hidden = false;   // unmapped or iconified: its loss would come with no event
static bool hidden_check_armed = false;   // the timer below is set
constexpr unsigned HIDDEN_CHECK_MS = 250; // how often a hidden main window is looked for

static int ignore_x_error(Display* /*display*/, XErrorEvent* /*error*/)
{
    return 0;
}

static bool main_window_exists()
{
    if (main_display == nullptr) {
        return true;
    }
    const XErrorHandler before = XSetErrorHandler(ignore_x_error);
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(main_display, main_x_window, &attributes) != 0;
    XSetErrorHandler(before);
    return exists;
}

// The exit handlers are skipped: their teardown would have Mesa flush and
// free the contexts of a drawable that is gone, which now and then corrupts
// its heap; the X server frees what the connection held. Said with write(2)
// and ended with _exit, as the loss of the display is: flushing every stdio
// stream first waits on each stream's lock, which a thread of a library may
// hold.
[[noreturn]] static void end_without_main_window()
{
    static const char LINE[] = "teapot-demo: the main window was destroyed by another X client\n";
    const ssize_t ignored = write(STDERR_FILENO, LINE, sizeof LINE - 1);
    (void)ignored; // nothing more can be done about a failed word on stderr
    _exit(1);
}

// A window destroyed while it is unmapped sends no event that freeglut
// passes on, so a hidden main window is looked for now and then until it
// is shown again.
static void check_hidden_main_window(int /*value*/)
{
    hidden_check_armed = main_window_hidden;
    if (!main_window_hidden) {
        return;
    }
    if (!main_window_exists()) {
        end_without_main_window();
    }
    glutTimerFunc(HIDDEN_CHECK_MS, check_hidden_main_window, 0);
}

// A window being destroyed is unmapped first, which GLUT reports as hidden;
// so is one unmapped or iconified, which may be destroyed later.
static void main_window_status(int state)
{
    main_window_hidden = state == GLUT_HIDDEN;
    if (!main_window_hidden) {
        return;
    }
    if (!main_window_exists()) {
        end_without_main_window();
    }
    if (!hidden_check_armed) {
        hidden_check_armed = true;
        glutTimerFunc(HIDDEN_CHECK_MS, check_hidden_main_window, 0);
    }
}

void end_program_when_main_window_destroyed()
{
    main_display = glXGetCurrentDisplay();
    main_x_window = glXGetCurrentDrawable();
    glutWindowStatusFunc(main_window_status);
}
