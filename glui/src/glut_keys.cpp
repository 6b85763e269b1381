// GLUT's key codes, modifiers and mouse buttons as the library's
// InputEvent: the one place where GLUT's input is put in the library's
// terms, by freeglut's own names for its codes.
#include "glut_keys.h"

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

InputEvent translated(InputEvent::Kind kind)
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

InputEvent mouse_event(int button, int state, int x, int y)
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

InputEvent char_event(unsigned char c, bool down)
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

InputEvent special_event(int key, bool down)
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
