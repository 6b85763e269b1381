// Where GLUT meets the panels: the registry that knows every panel, GLUT's
// callbacks and timers for their windows, and the one place where GLUT's
// key codes, modifiers and mouse buttons become Dear ImGui's (the key table
// and the *_event functions at the end).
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
        if (r.panel != nullptr) {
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

// Translation: every GLUT input event in Dear ImGui's terms, read inside
// GLUT's callback, the only place GLUT answers glutGetModifiers(); the
// panel may handle the event later.
static InputEvent translated(InputEvent::Kind kind);
static InputEvent mouse_event(int button, int state, int x, int y);
static InputEvent char_event(unsigned char c, bool down);
static InputEvent special_event(int key, bool down);

void register_callbacks()
{
    // Each GLUT callback finds its panel by the current window, which GLUT
    // sets to the window the event is for.
    glutDisplayFunc([]() {
        if (Panel* p = current()) {
            p->display();
        }
    });
    glutReshapeFunc([](int w, int h) {
        if (Panel* p = current()) {
            p->reshape(w, h);
        }
    });
    glutMouseFunc([](int b, int s, int x, int y) {
        if (Panel* p = current()) {
            p->input(mouse_event(b, s, x, y));
        }
    });
    // freeglut tells the two motions apart by X's own button state.
    glutMotionFunc([](int x, int y) {
        if (Panel* p = current()) {
            p->input({InputEvent::MOTION, x, y, -1, 0, true});
        }
    });
    glutPassiveMotionFunc([](int x, int y) {
        if (Panel* p = current()) {
            p->input({InputEvent::MOTION, x, y, -1, 0, false});
        }
    });
    glutEntryFunc([](int s) {
        if (Panel* p = current()) {
            InputEvent e = translated(InputEvent::ENTRY);
            e.left = s == GLUT_LEFT;
            p->input(e);
        }
    });
    glutWindowStatusFunc([](int) {
        if (Panel* p = current()) {
            p->input(translated(InputEvent::STATUS));
        }
    });
    glutKeyboardFunc([](unsigned char c, int, int) {
        if (Panel* p = current()) {
            p->input(char_event(c, true));
        }
    });
    glutKeyboardUpFunc([](unsigned char c, int, int) {
        if (Panel* p = current()) {
            p->input(char_event(c, false));
        }
    });
    glutSpecialFunc([](int k, int, int) {
        if (Panel* p = current()) {
            p->input(special_event(k, true));
        }
    });
    glutSpecialUpFunc([](int k, int, int) {
        if (Panel* p = current()) {
            p->input(special_event(k, false));
        }
    });
}

constexpr int TIMER_KINDS = 3; // PanelTimer's values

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
    glutTimerFunc(
        ms,
        [](int value) {
            const auto& all = registry();
            const int i = value / TIMER_KINDS;
            if (i < static_cast<int>(all.size()) && all[i].panel != nullptr) {
                Panel* p = all[i].panel;
                WindowScope keep(p->window()); // a timer leaves GLUT's current window as it was
                p->timer(static_cast<PanelTimer>(value % TIMER_KINDS));
            }
        },
        index * TIMER_KINDS + static_cast<int>(which));
}

// ---- GLUT's keys and buttons as ImGui's ----

constexpr int GLUT_MODIFIER_FIRST = 0x70; // GLUT_KEY_SHIFT_L ...
constexpr int GLUT_MODIFIER_LAST = 0x75;  // ... GLUT_KEY_ALT_R
constexpr int MOUSE_WHEEL_UP = 3;         // freeglut reports the wheel as buttons 3 and 4
constexpr int MOUSE_WHEEL_DOWN = 4;

void map_glut_keys(ImGuiIO& io)
{
    // GLUT hands over characters and "special" keys separately; both land
    // in the one key table (see SPECIAL_KEY_BASE).
    io.KeyMap[ImGuiKey_Tab] = KEY_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SPECIAL_KEY_BASE + GLUT_KEY_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SPECIAL_KEY_BASE + GLUT_KEY_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SPECIAL_KEY_BASE + GLUT_KEY_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SPECIAL_KEY_BASE + GLUT_KEY_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SPECIAL_KEY_BASE + GLUT_KEY_PAGE_UP;
    io.KeyMap[ImGuiKey_PageDown] = SPECIAL_KEY_BASE + GLUT_KEY_PAGE_DOWN;
    io.KeyMap[ImGuiKey_Home] = SPECIAL_KEY_BASE + GLUT_KEY_HOME;
    io.KeyMap[ImGuiKey_End] = SPECIAL_KEY_BASE + GLUT_KEY_END;
    io.KeyMap[ImGuiKey_Insert] = SPECIAL_KEY_BASE + GLUT_KEY_INSERT;
    io.KeyMap[ImGuiKey_Delete] = KEY_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = KEY_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = KEY_SPACE;
    io.KeyMap[ImGuiKey_Enter] = KEY_ENTER;
    io.KeyMap[ImGuiKey_Escape] = KEY_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = KEY_ENTER;
    io.KeyMap[ImGuiKey_A] = 'A';
    io.KeyMap[ImGuiKey_C] = 'C';
    io.KeyMap[ImGuiKey_V] = 'V';
    io.KeyMap[ImGuiKey_X] = 'X';
    io.KeyMap[ImGuiKey_Y] = 'Y';
    io.KeyMap[ImGuiKey_Z] = 'Z';
}

static InputEvent translated(InputEvent::Kind kind)
{
    InputEvent e{kind};
    if (kind == InputEvent::MOUSE || kind == InputEvent::KEY || kind == InputEvent::SPECIAL) {
        const int m = glutGetModifiers();
        e.shift = (m & GLUT_ACTIVE_SHIFT) != 0;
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

static InputEvent char_event(unsigned char c, bool down)
{
    InputEvent e = translated(InputEvent::KEY);
    e.down = down;
    e.code = c;
    e.c = c;
    // GLUT folds Ctrl+letter into codes 1 to 26; ImGui's shortcuts look for
    // the letter itself, and letters count once whatever their case.
    e.index = e.ctrl && c >= 1 && c <= 26 ? 'A' + c - 1 : std::toupper(c);
    return e;
}

static InputEvent special_event(int key, bool down)
{
    InputEvent e = translated(InputEvent::SPECIAL);
    e.down = down;
    e.code = SPECIAL_KEY_BASE + key;
    e.index = e.code;
    e.modifier = key >= GLUT_MODIFIER_FIRST && key <= GLUT_MODIFIER_LAST;
    // glutGetModifiers() tells the state before the key; the key itself
    // changes it.
    if (key == GLUT_KEY_SHIFT_L || key == GLUT_KEY_SHIFT_R) {
        e.shift = down;
    } else if (key == GLUT_KEY_CTRL_L || key == GLUT_KEY_CTRL_R) {
        e.ctrl = down;
    } else if (key == GLUT_KEY_ALT_L || key == GLUT_KEY_ALT_R) {
        e.alt = down;
    }
    return e;
}

} // namespace glui_detail
