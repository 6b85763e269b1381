// One input event for a panel in the library's own terms: what GLUT
// reported, read inside its callback, and the key it stands for. Plain
// types only: GLUT's side of the library needs neither Dear ImGui nor X.
#pragma once

#include <cstdint>

namespace glui_detail {

// The keys a panel acts on itself (Tab, the arrows, Space, Enter) or hands
// to a text field being edited; every other key is Key::none and reaches a
// field only as the character it types.
enum class Key {
    none,
    tab,
    enter, // Return and keypad Enter, which GLUT reports alike
    escape,
    space,
    backspace,
    del,
    left,
    right,
    up,
    down,
    home,
    end,
    page_up,
    page_down,
    insert,
    a, // the letters of a field's shortcuts (select all, copy, paste, cut, redo, undo)
    c,
    v,
    x,
    y,
    z,
};

struct InputEvent {
    enum Kind { MOUSE, MOTION, ENTRY, STATUS, KEY, SPECIAL } kind;
    int x = 0;              // MOUSE, MOTION: the pointer
    int y = 0;              //
    int button = -1;        // MOUSE: 0 left, 1 right, 2 middle; -1 for none (a wheel step)
    float wheel = 0;        // MOUSE: wheel steps, up positive
    bool down = false;      // MOUSE, KEY, SPECIAL: pressed, else released; MOTION: X says a button is held
    bool left = false;      // ENTRY: the pointer left the window
    int code = 0;           // KEY, SPECIAL: GLUT's character, or SPECIAL_KEY_BASE + a special key
    Key key = Key::none;    // KEY, SPECIAL: the key it stands for
    unsigned char c = 0;    // KEY: the character
    bool modifier = false;  // SPECIAL: a key that only modifies others (Shift, Ctrl, Alt)
    bool shift_key = false; // SPECIAL: a Shift key itself
    bool ctrl = false;      // MOUSE, KEY, SPECIAL: Ctrl and Alt, this event's own key counted
    bool alt = false;       //   (Shift is not taken from GLUT, which counts Caps Lock as Shift)
    bool back_tab = false;  // KEY: Tab meant backwards, X's ISO_Left_Tab (c is then '\t')

    // A character that types into a text field: printable ASCII, the
    // characters the panel's font holds, and not a Ctrl shortcut.
    bool types_text() const { return kind == KEY && c >= ' ' && c < 127 && !ctrl; }
};

// An InputEvent as the panel's queue keeps it while input waits for its
// turn: a flood of keys queues thousands, so each takes 14 bytes rather than
// 40. Pointer places fit 16 bits, as X's own do, and the wheel comes in
// whole steps, as GLUT reports it.
struct PackedInputEvent {
    std::int16_t x;
    std::int16_t y;
    std::int16_t code;
    std::int16_t button;
    std::int16_t wheel;
    std::uint8_t kind;
    std::uint8_t key;
    std::uint8_t c;
    std::uint8_t flags; // packed_flag's bits
};
static_assert(sizeof(PackedInputEvent) == 14, "a queued event stays small");

namespace packed_flag {
constexpr std::uint8_t DOWN = 1;
constexpr std::uint8_t LEFT = 2;
constexpr std::uint8_t MODIFIER = 4;
constexpr std::uint8_t SHIFT_KEY = 8;
constexpr std::uint8_t CTRL = 16;
constexpr std::uint8_t ALT = 32;
constexpr std::uint8_t BACK_TAB = 64;
} // namespace packed_flag

inline PackedInputEvent packed(const InputEvent& e)
{
    using namespace packed_flag;
    const auto flag = [](bool on, std::uint8_t bit) { return static_cast<std::uint8_t>(on ? bit : 0); };
    return {static_cast<std::int16_t>(e.x),
            static_cast<std::int16_t>(e.y),
            static_cast<std::int16_t>(e.code),
            static_cast<std::int16_t>(e.button),
            static_cast<std::int16_t>(e.wheel),
            static_cast<std::uint8_t>(e.kind),
            static_cast<std::uint8_t>(e.key),
            e.c,
            static_cast<std::uint8_t>(flag(e.down, DOWN) | flag(e.left, LEFT) | flag(e.modifier, MODIFIER) |
                                      flag(e.shift_key, SHIFT_KEY) | flag(e.ctrl, CTRL) | flag(e.alt, ALT) |
                                      flag(e.back_tab, BACK_TAB))};
}

inline InputEvent unpacked(const PackedInputEvent& p)
{
    using namespace packed_flag;
    InputEvent e{static_cast<InputEvent::Kind>(p.kind)};
    e.x = p.x;
    e.y = p.y;
    e.button = p.button;
    e.wheel = p.wheel;
    e.down = (p.flags & DOWN) != 0;
    e.left = (p.flags & LEFT) != 0;
    e.code = p.code;
    e.key = static_cast<Key>(p.key);
    e.c = p.c;
    e.modifier = (p.flags & MODIFIER) != 0;
    e.shift_key = (p.flags & SHIFT_KEY) != 0;
    e.ctrl = (p.flags & CTRL) != 0;
    e.alt = (p.flags & ALT) != 0;
    e.back_tab = (p.flags & BACK_TAB) != 0;
    return e;
}

// GLUT hands over characters and "special" keys separately; `code` keeps
// them apart by putting special keys above the characters.
constexpr int SPECIAL_KEY_BASE = 256;

// What X's ISO_Left_Tab types on freeglut's connection, bound to it there
// (see x_back_tab.h): no key types it otherwise, as no text begins with it
// in Latin-1 or UTF-8. freeglut drops keys that type nothing.
constexpr unsigned char CHAR_BACK_TAB = 0x89;

} // namespace glui_detail
