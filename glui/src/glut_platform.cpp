// Where GLUT meets the panels: the registry that knows every panel, GLUT's
// callbacks and timers for their windows, and the one place where GLUT's
// key codes, modifiers and mouse buttons become the library's InputEvent
// (the *_event functions at the end).
#include "glut_platform.h"

#include "current_scopes.h"
#include "panel_window.h"

#include <GL/freeglut.h>

#include <cctype>
#include <cstdlib>
#include <vector>

namespace glui_detail {

// ---- The registry ----

struct Registered {
    const GLUI* owner;
    Panel* panel; // null once destroyed: indices handed to timers stay valid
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

void register_panel(const GLUI* owner, Panel* panel)
{
    auto& list = registry();
    if (list.empty()) {
        std::atexit(close_panels_at_exit); // registered after glutInit's, so it runs first
    }
    list.push_back({owner, panel});
}

void forget_panel(const Panel* panel)
{
    for (Registered& r : registry()) {
        if (r.panel == panel) {
            r = {nullptr, nullptr};
        }
    }
}

Panel* panel_of_window(int window)
{
    if (window == 0) {
        return nullptr; // a panel not yet open, or no window at all
    }
    for (const Registered& r : registry()) {
        if (r.panel != nullptr && r.panel->window() == window) {
            return r.panel;
        }
    }
    return nullptr;
}

Panel* panel_of(const GLUI* owner)
{
    for (const Registered& r : registry()) {
        if (r.panel != nullptr && r.owner == owner) {
            return r.panel;
        }
    }
    return nullptr;
}

// ---- Callbacks and timers ----

static Panel* current()
{
    return panel_of_window(glutGetWindow());
}

// Translation: every GLUT input event in the library's terms, read inside
// GLUT's callback, the only place GLUT answers glutGetModifiers(); the
// panel may handle the event later.
static InputEvent translated(InputEvent::Kind kind);
static InputEvent mouse_event(int button, int state, int x, int y);
static InputEvent char_event(unsigned char c, bool down);
static InputEvent special_event(int key, bool down);

// Each callback finds its panel by the current window, which GLUT sets to
// the window the event is for.
static void panel_display()
{
    if (Panel* p = current()) {
        p->display();
    }
}

static void panel_reshape(int width, int height)
{
    if (Panel* p = current()) {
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

static void panel_window_status(int /*state*/)
{
    if (Panel* p = current()) {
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
    const auto& all = registry();
    const int i = value / TIMER_KINDS;
    if (i < static_cast<int>(all.size()) && all[i].panel != nullptr) {
        Panel* p = all[i].panel;
        WindowScope keep(p->window()); // a timer leaves GLUT's current window as it was
        p->timer(static_cast<PanelTimer>(value % TIMER_KINDS));
    }
}

void start_timer(unsigned ms, const Panel* panel, PanelTimer which)
{
    // GLUT's timers carry one int: the panel's place in the registry and
    // which of its timers this is.
    const auto& list = registry();
    int index = 0;
    while (index < static_cast<int>(list.size()) && list[index].panel != panel) {
        ++index;
    }
    if (index == static_cast<int>(list.size())) {
        return; // not registered (yet): no events reach it either
    }
    glutTimerFunc(ms, panel_timer, index * TIMER_KINDS + static_cast<int>(which));
}

// ---- GLUT's keys and buttons as the library's ----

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

} // namespace glui_detail
