// openbox started on the test's display and waited for until it frames a
// probe window, and the questions the window-manager tests ask of it.
#include "window_manager.h"

#include "wait.h"

#include <stdexcept>
#include <string>

std::vector<unsigned long> window_list_property(Display* dpy, Window w, const char* name, long max_items)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, max_items, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

// How long openbox may take before it manages its first window. On a cold
// machine it first builds the fontconfig cache, which takes tens of seconds.
constexpr auto WM_READY_DEADLINE = 120s;

WindowManager::WindowManager(XConnection& x) : x(x)
{
    try {
        process.emplace("openbox", std::vector<std::string>{"--sm-disable"});
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " (scripts/install-deps test installs openbox)");
    }
    wait_until_managing();
}

std::vector<unsigned long> WindowManager::clients()
{
    return window_list_property(x.display(), root(), "_NET_CLIENT_LIST");
}

bool WindowManager::manages(Window w, std::chrono::milliseconds deadline)
{
    return wait_until(
        [&] {
            for (unsigned long c : clients()) {
                if (c == w) {
                    return true;
                }
            }
            return false;
        },
        deadline);
}

void WindowManager::close(Window w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x.display(), "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2; // from a pager or taskbar, i.e. on the user's behalf
    XSendEvent(x.display(), root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(x.display(), False);
}

static Window parent_of(Display* dpy, Window w)
{
    Window root_return = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy, w, &root_return, &parent, &children, &count) == 0) {
        return 0;
    }
    if (children != nullptr) {
        XFree(children);
    }
    return parent;
}

// Claiming the screen (_NET_SUPPORTING_WM_CHECK) comes before openbox can
// manage anything, so the wait is for a probe window's frame.
void WindowManager::wait_until_managing()
{
    Display* dpy = x.display();
    const Window probe = XCreateSimpleWindow(dpy, root(), 0, 0, 64, 64, 0, 0, 0);
    XStoreName(dpy, probe, "window-manager probe");
    XMapWindow(dpy, probe);
    XSync(dpy, False);
    bool claimed = false;
    bool exited = false;
    const bool framed = wait_until(
        [&] {
            if (!process->running()) {
                exited = true;
                return true;
            }
            claimed = claimed || !window_list_property(dpy, root(), "_NET_SUPPORTING_WM_CHECK").empty();
            const Window parent = parent_of(dpy, probe);
            return claimed && parent != 0 && parent != root();
        },
        WM_READY_DEADLINE);
    XDestroyWindow(dpy, probe);
    XSync(dpy, False);
    const std::string seconds = std::to_string(WM_READY_DEADLINE.count()) + " s";
    if (exited) {
        throw std::runtime_error("openbox exited before it managed a window");
    }
    if (!framed) {
        throw std::runtime_error(
            claimed ? "openbox claimed the screen but within " + seconds +
                          " never reparented a probe window into a frame"
                    : "openbox never claimed the screen (no _NET_SUPPORTING_WM_CHECK) within " + seconds);
    }
}

Window frame_of(Display* dpy, Window w)
{
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(dpy, w, &root, &parent, &children, &count) == 0) {
            return w;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || parent == 0) {
            return w;
        }
        w = parent;
    }
}
