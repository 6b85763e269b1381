// Every panel, found by its window or place; closed at exit before
// freeglut's own teardown; and let go when another X client destroys its
// window, so that the program goes on without it.
#include "panel_registry.h"

#include "message.h"
#include "panel_window.h"
#include "x_display.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace glui_detail {

struct Registered {
    Panel* panel;           // null once gone: places handed to timers stay valid
    unsigned long x_window; // behind the panel's GLUT window, once watched; 0 before
    bool lost;              // its window is gone: no event or timer reaches the panel any more
    bool hidden;            // its window is unmapped or iconified, and may go without a word

    Panel* live() const { return lost ? nullptr : panel; }
};

// Never freed, so that panels outlive every static destructor that might
// still deliver an event, and leak checkers see them as reachable.
static std::vector<Registered>& registry()
{
    static auto* list = new std::vector<Registered>;
    return *list;
}

// freeglut ends its windows at exit in the order they were made, the main
// window first. Mesa then flushes the still current main context into its
// destroyed window when the panel's context goes, a fatal X error. This
// handler runs before freeglut's own and closes the panels while the main
// window still exists, which avoids it.
static void close_panels_at_exit()
{
    if (glutGet(GLUT_INIT_STATE) == 0) {
        return;
    }
    for (const Registered& r : registry()) {
        if (r.panel != nullptr && r.panel->window() != 0) {
            glutDestroyWindow(r.panel->window());
        }
    }
}

void register_panel(Panel* panel)
{
    auto& list = registry();
    if (list.empty()) {
        std::atexit(close_panels_at_exit); // registered after glutInit's, so it runs first
    }
    list.push_back({panel, 0, false, false});
}

void forget_panel(const Panel* panel)
{
    for (Registered& r : registry()) {
        if (r.panel == panel) {
            r = {nullptr, 0, false, false};
        }
    }
}

Panel* panel_of_window(int window)
{
    if (window == 0) {
        return nullptr; // a panel not yet open, or no window at all
    }
    for (const Registered& r : registry()) {
        if (r.live() != nullptr && r.panel->window() == window) {
            return r.panel;
        }
    }
    return nullptr;
}

int place_of(const Panel* panel)
{
    const auto& list = registry();
    for (int place = 0; place < static_cast<int>(list.size()); ++place) {
        if (panel != nullptr && list[place].panel == panel) {
            return place;
        }
    }
    return -1;
}

Panel* panel_at(int place)
{
    const auto& list = registry();
    return place >= 0 && place < static_cast<int>(list.size()) ? list[place].live() : nullptr;
}

// The panel's GLUT window is closed, which ends its events and redisplays
// (freeglut ignores both for a window it no longer has); the Panel itself
// stays with its owner, whose calls then reach no window.
static void let_go(Registered& r)
{
    say("the panel's window (X window 0x%lx) was destroyed by another X client; going on without it",
        r.x_window);
    const int window = r.panel->window();
    r.panel = nullptr;
    r.lost = false;
    glutDestroyWindow(window);
}

constexpr unsigned HIDDEN_CHECK_MS = 250; // how often hidden panel windows are looked for
static bool check_due = false;            // a timer to let go of lost panels is set

static void check_in(unsigned ms);

// From the main loop, never from inside Xlib: only there may GLUT close a
// window. A window destroyed while it is unmapped sends no event that
// freeglut passes on, so hidden ones are looked for again until shown.
static void let_go_of_lost_panels(int /*unused*/)
{
    check_due = false;
    bool still_hidden = false;
    for (Registered& r : registry()) {
        if (!r.lost && r.panel != nullptr && r.hidden && r.x_window != 0) {
            if (x_window_exists(r.x_window)) {
                still_hidden = true;
            } else {
                r.lost = true;
                r.panel->cut_off();
            }
        }
    }
    for (Registered& r : registry()) {
        if (r.panel != nullptr && r.lost) {
            let_go(r);
        }
    }
    if (still_hidden) {
        check_in(HIDDEN_CHECK_MS);
    }
}

static void check_in(unsigned ms)
{
    // Errors also come while freeglut tears down at exit, with no loop left.
    if (!check_due && glutGet(GLUT_INIT_STATE) != 0) {
        check_due = true;
        glutTimerFunc(ms, let_go_of_lost_panels, 0);
    }
}

static void check_soon()
{
    check_in(0);
}

// Inside Xlib, perhaps in the middle of the panel's own frame: the panel
// is cut off at once, and let go of from the main loop.
static void on_lost_window(unsigned long window)
{
    for (Registered& r : registry()) {
        if (r.panel != nullptr && r.x_window == window && !r.lost) {
            r.lost = true;
            r.panel->cut_off();
            check_soon();
        }
    }
}

void watch_panel_window(Panel* panel)
{
    for (Registered& r : registry()) {
        if (r.panel == panel && r.x_window == 0) {
            r.x_window = current_x_window();
            trap_x_errors(on_lost_window);
        }
    }
}

void check_panel_window(const Panel* panel, bool hidden)
{
    for (Registered& r : registry()) {
        if (r.panel == panel && r.x_window != 0) {
            r.hidden = hidden;
            if (hidden) {
                check_soon();
            }
        }
    }
}

} // namespace glui_detail
