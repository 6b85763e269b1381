// Where GLUT meets the panels: GLUT's callbacks for their windows, each a
// named function that finds its panel in the registry and hands it the
// event in the library's terms, and the GLUT timers panels set.
#include "glut_platform.h"

#include "current_scopes.h"
#include "glut_keys.h"
#include "panel_registry.h"
#include "panel_window.h"

#include <GL/freeglut.h>

namespace glui_detail {

static Panel* current()
{
    return panel_of_window(glutGetWindow());
}

// Each callback finds its panel by the current window, which GLUT sets to
// the window the event is for.
static void panel_display()
{
    if (Panel* p = current()) {
        watch_panel_window(p);
        p->display();
    }
}

static void panel_reshape(int width, int height)
{
    if (Panel* p = current()) {
        watch_panel_window(p);
        p->reshape(width, height);
    }
}

static void panel_mouse(int button, int state, int x, int y)
{
    if (Panel* p = current()) {
        p->input(mouse_event(button, state, x, y));
    }
}

// freeglut tells the two motions apart by X's own button state.
static void panel_motion(int x, int y)
{
    if (Panel* p = current()) {
        p->input({InputEvent::MOTION, x, y, -1, 0, true});
    }
}

static void panel_passive_motion(int x, int y)
{
    if (Panel* p = current()) {
        p->input({InputEvent::MOTION, x, y, -1, 0, false});
    }
}

static void panel_entry(int state)
{
    if (Panel* p = current()) {
        InputEvent e = translated(InputEvent::ENTRY);
        e.left = state == GLUT_LEFT;
        p->input(e);
    }
}

static void panel_window_status(int state)
{
    if (Panel* p = current()) {
        check_panel_window(p, state == GLUT_HIDDEN);
        p->input(translated(InputEvent::STATUS));
    }
}

static void panel_keyboard(unsigned char c, int /*x*/, int /*y*/)
{
    if (Panel* p = current()) {
        p->input(char_event(c, true));
    }
}

static void panel_keyboard_up(unsigned char c, int /*x*/, int /*y*/)
{
    if (Panel* p = current()) {
        p->input(char_event(c, false));
    }
}

static void panel_special(int key, int /*x*/, int /*y*/)
{
    if (Panel* p = current()) {
        p->input(special_event(key, true));
    }
}

static void panel_special_up(int key, int /*x*/, int /*y*/)
{
    if (Panel* p = current()) {
        p->input(special_event(key, false));
    }
}

void register_callbacks()
{
    glutDisplayFunc(panel_display);
    glutReshapeFunc(panel_reshape);
    glutMouseFunc(panel_mouse);
    glutMotionFunc(panel_motion);
    glutPassiveMotionFunc(panel_passive_motion);
    glutEntryFunc(panel_entry);
    glutWindowStatusFunc(panel_window_status);
    glutKeyboardFunc(panel_keyboard);
    glutKeyboardUpFunc(panel_keyboard_up);
    glutSpecialFunc(panel_special);
    glutSpecialUpFunc(panel_special_up);
}

constexpr int TIMER_KINDS = 4; // PanelTimer's values

static void panel_timer(int value)
{
    if (Panel* p = panel_at(value / TIMER_KINDS)) {
        WindowScope keep(p->window()); // a timer leaves GLUT's current window as it was
        p->timer(static_cast<PanelTimer>(value % TIMER_KINDS));
    }
}

void start_timer(unsigned ms, const Panel* panel, PanelTimer which)
{
    // GLUT's timers carry one int: the panel's place in the registry and
    // which of its timers this is.
    const int place = place_of(panel);
    if (place < 0) {
        return; // not registered (yet): no events reach it either
    }
    glutTimerFunc(ms, panel_timer, place * TIMER_KINDS + static_cast<int>(which));
}

} // namespace glui_detail
