// A panel's input from GLUT: the events queued behind the program's timers
// in a flood, the keys and buttons it holds down, X's auto-repeat, and the
// modifier changes that alter what a held key reports. Internal.
#pragma once

#include <imgui.h>

#include <chrono>
#include <deque>
#include <vector>

namespace glui_detail {

class ArrowRepeat;
class KeyboardNav;
class Panel;

// One input event for the panel in Dear ImGui's terms (glut_platform.cpp
// translates GLUT's), kept until its turn comes.
struct InputEvent {
    enum Kind { MOUSE, MOTION, ENTRY, STATUS, KEY, SPECIAL } kind;
    int x = 0;             // MOUSE, MOTION: the pointer
    int y = 0;             //
    int button = -1;       // MOUSE: io.MouseDown's entry, -1 for none
    float wheel = 0;       // MOUSE: wheel steps, up positive
    bool down = false;     // MOUSE, KEY, SPECIAL: pressed, else released; MOTION: X says a button is held
    bool left = false;     // ENTRY: the pointer left the window
    int code = 0;          // KEY, SPECIAL: GLUT's character, or SPECIAL_KEY_BASE + a special key
    int index = 0;         // KEY, SPECIAL: the ImGui key table entry
    unsigned char c = 0;   // KEY: the character
    bool modifier = false; // SPECIAL: a key that only modifies others (Shift, Ctrl, Alt)
    bool shift = false;    // MOUSE, KEY, SPECIAL: the modifiers, this event's own key counted
    bool ctrl = false;
    bool alt = false;
};

// Each button event, and each key event that ImGui looks at, is fed into
// ImGuiIO and answered with a frame of its own (Panel::input_frame), so a
// press and a release that arrive together still make a click.
class PanelInput {
  public:
    PanelInput(Panel& panel, ImGuiContext* ctx, KeyboardNav& nav, ArrowRepeat& arrows);

    void event(const InputEvent& e); // handled now, or queued behind others
    void drain_tick();               // the queued-input timer fired
    void held_tick();                // the held-input check timer fired
    void connect_x();                // once, in the panel's context: auto-repeat, modifier keys

  private:
    // A key the panel has fed into ImGui as held down, by what GLUT reported.
    struct HeldKey {
        int code;              // GLUT's character, or SPECIAL_KEY_BASE + a special key
        int index;             // the ImGui key table entry it was fed as
        bool modifier = false; // a Shift, Ctrl or Alt key
    };
    void handle(const InputEvent& e); // one event, in order
    void arm_drain();                 // the queued-input timer, if not armed yet
    void mouse(const InputEvent& e);
    void motion(int x, int y, bool buttons_down); // buttons_down: X says some button is held
    void entry(bool left);
    void window_status();
    void key(const InputEvent& e); // a character
    void special(const InputEvent& e);
    void apply_modifiers(const InputEvent& e);
    // c: the character, 0 for special keys; modifier: a Shift, Ctrl or Alt key
    void key_down(int code, int index, unsigned char c, bool modifier = false);
    void key_up(int code, int index);
    void type_char(unsigned char c); // a printable key going down
    void tab(int direction);
    void flush_chars();                                     // a frame for characters not yet seen
    void feed_key(int index, bool down, bool frame = true); // a key table entry, answered with a frame
    bool imgui_reads(int index) const;                      // ImGui looks at this key table entry
    bool repeats_in_field(int code) const;                  // an auto-repeat of this key edits the field
    bool held(int code) const;                              // among held_keys
    bool buttons_down() const;                              // as ImGui sees them
    bool anything_held() const;                             // a key or a mouse button
    void let_go(bool keys, bool buttons);                   // held keys and/or buttons up, in a frame
    void watch_held();                                      // arms the held-input check if needed

    Panel& panel;
    ImGuiContext* ctx;
    ImGuiIO& io; // ctx's
    KeyboardNav& nav;
    ArrowRepeat& arrows;
    std::vector<HeldKey> held_keys;  // keys fed as down and not yet let go
    std::vector<int> muted;          // let go by a modifier change; their auto-repeats are no new press
    bool held_check_pending = false; // the held-input check timer is armed
    void* x_display = nullptr;       // freeglut's X connection (a Display*), once known
    unsigned long x_window = 0;      // the panel's X window
    std::vector<unsigned char> modifier_keycodes;      // keys that only modify others
    std::deque<InputEvent> queued;                     // input waiting for the main loop's next turn
    bool drain_pending = false;                        // the queued-input timer is armed
    std::chrono::steady_clock::time_point slice_start; // when the current run of input work began
    std::chrono::steady_clock::time_point work_end;    // when input work last stopped
};

} // namespace glui_detail
