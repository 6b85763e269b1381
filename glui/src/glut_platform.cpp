// Where GLUT meets the panels: GLUT's callbacks for their windows, each a
// named function that finds its panel in the registry and hands it the
// event in the library's terms (by freeglut's own names for its codes,
// read inside the callback, the only place GLUT answers glutGetModifiers),
// and the GLUT timers panels set.
#include "glut_platform.h"

#include "current_scopes.h"
#include "input_event.h"
#include "panel_registry.h"
#include "panel_window.h"

#include <GL/freeglut.h>

#include <cctype>

namespace glui_detail {

// freeglut reports the mouse wheel as buttons 3 and 4.
constexpr int MOUSE_WHEEL_UP = 3;
constexpr int MOUSE_WHEEL_DOWN = 4;
// GLUT's characters for the keys a panel looks at.
constexpr unsigned char CHAR_BACKSPACE = 8;
constexpr unsigned char CHAR_TAB = '\t';
constexpr unsigned char CHAR_ENTER = 13; // Return and keypad Enter
constexpr unsigned char CHAR_ESCAPE = 27;
constexpr unsigned char CHAR_DELETE = 127;

static InputEvent translated(InputEvent::Kind kind)
{
    InputEvent e{kind};
    if (kind == InputEvent::MOUSE || kind == InputEvent::KEY || kind == InputEvent::SPECIAL) {
        // Not GLUT_ACTIVE_SHIFT: freeglut sets it for Caps Lock too. The
        // panel follows the Shift keys themselves instead.
        const int m = glutGetModifiers();
        e.ctrl = (m & GLUT_ACTIVE_CTRL) != 0;
        e.alt = (m & GLUT_ACTIVE_ALT) != 0;
    }
    return e;
}

static InputEvent mouse_event(int button, int state, int x, int y)
{
    InputEvent e = translated(InputEvent::MOUSE);
    e.x = x;
    e.y = y;
    e.down = state == GLUT_DOWN;
    switch (button) {
    case GLUT_LEFT_BUTTON:
        e.button = 0;
        break;
    case GLUT_RIGHT_BUTTON:
        e.button = 1;
        break;
    case GLUT_MIDDLE_BUTTON:
        e.button = 2;
        break;
    case MOUSE_WHEEL_UP:
        e.wheel = 1.0F;
        break;
    case MOUSE_WHEEL_DOWN:
        e.wheel = -1.0F;
        break;
    default:
        break;
    }
    return e;
}

static Key letter_key(char letter)
{
    switch (letter) {
    case 'a':
        return Key::a;
    case 'c':
        return Key::c;
    case 'v':
        return Key::v;
    case 'x':
        return Key::x;
    case 'y':
        return Key::y;
    case 'z':
        return Key::z;
    default:
        return Key::none;
    }
}

static InputEvent char_event(unsigned char c, bool down)
{
    InputEvent e = translated(InputEvent::KEY);
    e.down = down;
    e.code = c;
    e.c = c;
    if (e.ctrl && c >= 1 && c <= 26) {
        // GLUT folds Ctrl+letter into codes 1 to 26; a field's shortcuts
        // look for the letter itself.
        e.key = letter_key(static_cast<char>('a' + c - 1));
        return e;
    }
    switch (c) {
    case CHAR_BACKSPACE:
        e.key = Key::backspace;
        break;
    case CHAR_TAB:
        e.key = Key::tab;
        break;
    case CHAR_BACK_TAB:
        e.key = Key::tab;
        e.back_tab = true;
        e.c = CHAR_TAB;
        break;
    case CHAR_ENTER:
        e.key = Key::enter;
        break;
    case CHAR_ESCAPE:
        e.key = Key::escape;
        break;
    case CHAR_DELETE:
        e.key = Key::del;
        break;
    case ' ':
        e.key = Key::space;
        break;
    default:
        e.key = letter_key(static_cast<char>(std::tolower(c))); // letters count once whatever their case
        break;
    }
    return e;
}

static Key special_key(int key)
{
    switch (key) {
    case GLUT_KEY_LEFT:
        return Key::left;
    case GLUT_KEY_RIGHT:
        return Key::right;
    case GLUT_KEY_UP:
        return Key::up;
    case GLUT_KEY_DOWN:
        return Key::down;
    case GLUT_KEY_HOME:
        return Key::home;
    case GLUT_KEY_END:
        return Key::end;
    case GLUT_KEY_PAGE_UP:
        return Key::page_up;
    case GLUT_KEY_PAGE_DOWN:
        return Key::page_down;
    case GLUT_KEY_INSERT:
        return Key::insert;
    default:
        return Key::none;
    }
}

static InputEvent special_event(int key, bool down)
{
    InputEvent e = translated(InputEvent::SPECIAL);
    e.down = down;
    e.code = SPECIAL_KEY_BASE + key;
    e.key = special_key(key);
    // glutGetModifiers() tells the state before the key; the key itself
    // changes it.
    switch (key) {
    case GLUT_KEY_SHIFT_L:
    case GLUT_KEY_SHIFT_R:
        e.modifier = true;
        e.shift_key = true;
        break;
    case GLUT_KEY_CTRL_L:
    case GLUT_KEY_CTRL_R:
        e.modifier = true;
        e.ctrl = down;
        break;
    case GLUT_KEY_ALT_L:
    case GLUT_KEY_ALT_R:
        e.modifier = true;
        e.alt = down;
        break;
    default:
        break;
    }
    return e;
}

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

// GLUT's timers carry one int: the panel's place in the registry, which
// never changes. Each of a panel's timers has a function of its own.
template <PanelTimer which> static void panel_timer(int place)
{
    if (Panel* p = panel_at(place)) {
        WindowScope keep(p->window()); // a timer leaves GLUT's current window as it was
        p->timer(which);
    }
}

void start_timer(unsigned ms, const Panel* panel, PanelTimer which)
{
    const int place = place_of(panel);
    if (place < 0) {
        return; // not registered (yet): no events reach it either
    }
    switch (which) {
    case PanelTimer::open:
        return glutTimerFunc(ms, panel_timer<PanelTimer::open>, place);
    case PanelTimer::arrow_repeat:
        return glutTimerFunc(ms, panel_timer<PanelTimer::arrow_repeat>, place);
    case PanelTimer::held_check:
        return glutTimerFunc(ms, panel_timer<PanelTimer::held_check>, place);
    case PanelTimer::drain:
        return glutTimerFunc(ms, panel_timer<PanelTimer::drain>, place);
    }
}

} // namespace glui_detail
