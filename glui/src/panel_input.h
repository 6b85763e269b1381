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

// One GLUT input event for the panel, kept until its turn comes.
struct InputEvent {
    enum Kind { MOUSE, MOTION, ENTRY, STATUS, KEY, SPECIAL } kind;
    int a = 0;         // button, x, entry or window state, character or special key
    int b = 0;         // button state, y, key down (1) or up (0)
    int c = 0;         // x of a button event; for motion, 1 when X says a button is held
    int d = 0;         // y of a button event
    int modifiers = 0; // glutGetModifiers() when it came, for button and key events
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
        int code;  // GLUT's character, or SPECIAL_KEY_BASE + a special key
        int index; // the ImGui key table entry it was fed as
    };
    void handle(const InputEvent& e); // one event, in order
    void arm_drain();                 // the queued-input timer, if not armed yet
    void mouse(int button, int state, int x, int y);
    void motion(int x, int y, bool buttons_down); // buttons_down: X says some button is held
    void entry(int state);
    void window_status(int status);
    void key(unsigned char c, bool down);
    void special(int key, bool down);
    void key_down(int code, int index, unsigned char c); // c: the character, 0 for special keys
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
    int event_modifiers = 0;         // of the event being handled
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
