// A panel's input from GLUT: the events queued behind the program's timers
// in a flood, the keys and buttons it holds down, X's auto-repeat, and the
// modifier changes that alter what a held key reports. Internal.
#pragma once

#include "input_event.h"
#include "x_display.h"

#include <imgui.h>

#include <chrono>
#include <deque>
#include <vector>

namespace glui_detail {

class ControlFrame;
class Panel;

// Each button event, and each key event that a control acts on, is fed
// into ImGui and answered with a frame of its own, so a press and a release
// that arrive together still make a click.
class PanelInput {
  public:
    PanelInput(Panel& panel, ImGuiContext* ctx, ControlFrame& controls);

    void link_x(const XLink& x_link) { x = x_link; } // once the window exists
    void event(const InputEvent& e);                 // handled now, or queued behind others
    void drain_tick();                               // the queued-input timer fired
    void held_tick();                                // the held-input check timer fired
    // Input waits in the panel's queue, and more of it in X, unread, or came
    // just now: a flood is still arriving.
    bool flooded() const;

  private:
    // A key the panel holds down, by what GLUT reported.
    struct HeldKey {
        int code;              // GLUT's character, or SPECIAL_KEY_BASE + a special key
        int identity;          // the key whatever the modifiers (see identity())
        Key key;               // what it was fed to ImGui as
        bool fed;              // ImGui was told it is down
        bool modifier = false; // a Shift, Ctrl or Alt key
        bool shift = false;    // a Shift key
    };
    static int identity(const InputEvent& e);
    void handle(const InputEvent& e); // one event, in order
    void arm_drain();                 // the queued-input timer, if not armed yet
    // After `worked` of input work in a row: the rest waits for GLUT's loop.
    bool slice_over(std::chrono::steady_clock::duration worked) const;
    void mouse(const InputEvent& e);
    void motion(int x, int y, bool buttons_down); // buttons_down: X says some button is held
    void entry(bool left);
    void window_status();
    void key(const InputEvent& e); // a character or a special key
    void modifier_key(const InputEvent& e);
    void key_down(const InputEvent& e);
    void key_up(const InputEvent& e);
    void repeat(const InputEvent& e);    // X's auto-repeat of a key held in a field being edited
    bool panel_key(const InputEvent& e); // Tab, the arrows, Space, Enter off the field; true if taken
    void type_char(unsigned char c);     // a printable key going down
    void start_edit();                   // the focused field, before what is typed into it
    void settle_edit();                  // frames until a requested edit has started
    void frame();                        // a frame for what was fed
    void flush_chars();                  // a frame for characters not yet seen
    void feed_modifiers(const InputEvent& e);
    bool repeats_in_field(const InputEvent& e) const; // an auto-repeat of this key edits the field
    bool held(int code) const;                        // among held_keys
    bool shift_held() const;
    bool buttons_down() const;
    bool anything_held() const;           // a key or a mouse button
    void let_go(bool keys, bool buttons); // held keys and/or buttons up, in a frame
    void watch_held();                    // arms the held-input check if needed

    Panel& panel;
    ImGuiContext* ctx;
    ImGuiIO& io;                    // ctx's
    ControlFrame& controls;         // the focus and the arrows of ctx's frames
    XLink x;                        // freeglut's connection and the panel's X window
    std::vector<HeldKey> held_keys; // keys down and not yet let go
    std::vector<int> muted; // identities let go by a modifier change; their auto-repeats are no new press
    bool buttons[3] = {false, false, false}; // mouse buttons fed as down
    bool chars_pending = false;              // characters fed since the last frame
    int pointer_x = -1;                      // the pointer as fed, in the window's pixels
    int pointer_y = -1;
    int framed_x = -1; // the pointer as the latest input frame saw it
    int framed_y = -1;
    bool held_check_pending = false;     // the held-input check timer is armed
    bool seen_gone = false;              // the latest check found held input that X has let go of
    std::deque<PackedInputEvent> queued; // input waiting for the main loop's next turn
    bool drain_pending = false;          // the queued-input timer is armed
    std::chrono::steady_clock::time_point slice_start; // when the current run of input work began
    std::chrono::steady_clock::time_point work_end;    // when input work last stopped
    std::chrono::steady_clock::time_point arrived;     // when GLUT last handed over an event
};

} // namespace glui_detail
