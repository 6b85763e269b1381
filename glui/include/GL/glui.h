// A small control-panel library with the GLUI version 2 interface, drawn with
// Dear ImGui in a GLUT window of its own. It offers what a simple demo panel
// needs: buttons, separators, radio groups and integer spinners.
//
// Use: GLUI_Master.create_glui() makes a panel window, its add_* calls put
// controls on it top to bottom, and glutMainLoop() runs it with the rest of
// the program.
//
// Live variables go one way, from the panel to the program: a control reads
// its live variable once, when it is added, to start from that value; from
// then on the panel writes the variable at every change of the value (by the
// user or by set_int_val / set_int_limits) and never reads it again. A
// program that changes the variable itself calls the control's set_int_val
// to have the panel show the new value.
//
// When callbacks run: a control's callback runs once the panel has finished
// its work for the event that changed the value (a click, a key, a held
// arrow's repeat step), never while it is drawing, with the panel's window
// current; its live variable already holds the new value by then. Only the
// user's changes call back: set_int_val and set_int_limits never do. A
// button calls back at each click, Space or Enter on it; a radio group and a
// spinner only when their value really changed.
//
// Every control keeps its own state (its value, a field's edit and its undo,
// a held arrow's repeat), so a panel may hold any number of each kind, and a
// program any number of panels; a panel has one keyboard focus of its own.
//
// A panel is drawn at the desktop's scale: GLUI_SCALE (0.5 to 4) if set,
// else the X resource Xft.dpi / 96 of its display, else 1; its text comes
// from fontconfig's sans-serif font at that size, or a built-in one.
#pragma once

#include <GL/glut.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#define GLUI_SPINNER_INT 2 // spinner data type: an int live variable
#define GLUI_LIMIT_NONE 0  // spinner limits: none
#define GLUI_LIMIT_CLAMP 1 // spinner limits: values outside are clamped
#define GLUI_LIMIT_WRAP 2  // spinner limits: treated as clamping here

typedef void (*GLUI_Update_CB)(int id); // called with the control's user id

class GLUI;

namespace glui_detail {
class ControlFrame;                           // what a panel's controls draw into (library internal)
class Panel;                                  // the window and ImGui state behind a GLUI (library internal)
const Panel* panel_behind(const GLUI* owner); // for the test hooks of glui_testing.h
} // namespace glui_detail

// Base of every control: its user id, callback and the panel it sits on.
class GLUI_Control {
  public:
    virtual ~GLUI_Control() = default;
    GLUI_Control(const GLUI_Control&) = delete;
    GLUI_Control& operator=(const GLUI_Control&) = delete;

    int user_id = -1;                  // passed to the callback
    GLUI_Update_CB callback = nullptr; // may be null
    std::string name;                  // label shown on the panel

  protected:
    GLUI_Control() = default;
    void redisplay_panel() const; // the panel shows the new state at its next frame
    GLUI* glui = nullptr;         // the panel it sits on, set when it is added

  private:
    friend class GLUI;
    friend class glui_detail::Panel;
    virtual void draw(glui_detail::ControlFrame& frame) = 0; // one frame's widgets
};

// A push button; calls back when the mouse is released over it.
class GLUI_Button : public GLUI_Control {
  private:
    friend class GLUI;
    GLUI_Button() = default;
    void draw(glui_detail::ControlFrame& frame) override;
};

// A horizontal line between groups of controls.
class GLUI_Separator : public GLUI_Control {
  private:
    friend class GLUI;
    GLUI_Separator() = default;
    void draw(glui_detail::ControlFrame& frame) override;
};

// One choice of a radio group; its group draws it.
class GLUI_RadioButton : public GLUI_Control {
  private:
    friend class GLUI;
    GLUI_RadioButton() = default;
    void draw(glui_detail::ControlFrame& frame) override;
};

// A set of radio buttons holding one value: the index of the selected button.
class GLUI_RadioGroup : public GLUI_Control {
  public:
    void set_int_val(
        int value); // selects button `value`, if there is one, and writes the live variable; no callback
    int get_int_val() const; // index of the selected button

  private:
    friend class GLUI;
    GLUI_RadioGroup() = default;
    void draw(glui_detail::ControlFrame& frame) override;
    bool store(int v);                      // value and live variable; true if the value changed
    int value = 0;                          // index of the selected button
    int* live_var = nullptr;                // the program's copy of value, may be null
    std::vector<GLUI_RadioButton*> buttons; // owned by the panel, in the order added
};

// An integer field with decrement and increment arrows.
class GLUI_Spinner : public GLUI_Control {
  public:
    // Keeps the value within [low, high] (given either way round) from now
    // on, clamping the current one (its live variable written; no callback).
    void set_int_limits(int low, int high, int limit_type = GLUI_LIMIT_CLAMP);
    void set_int_val(int value); // clamps to the limits and writes the live variable; no callback
    int get_int_val() const;     // the current value

  private:
    friend class GLUI;
    GLUI_Spinner() = default;
    void draw(glui_detail::ControlFrame& frame) override;
    void draw_field(glui_detail::ControlFrame& frame);           // the text field, committed when left
    void draw_arrow(glui_detail::ControlFrame& frame, int step); // one arrow button, step -1 or +1
    bool store(long long v);                            // clamped value and live variable; true if changed
    void commit_text(glui_detail::ControlFrame& frame); // the typed text as the value, if it is a number
    void show_value();                                  // the field's text from the value
    int value = 0;                                      // always within the limits, if any
    int* live_var = nullptr;                            // the program's copy of value, may be null
    int low = 0;                                        // lower limit, inclusive
    int high = 0;                                       // upper limit, inclusive
    int limit_type = GLUI_LIMIT_NONE;                   // GLUI_LIMIT_*
    std::array<char, 32> text{};                        // the field's text, edited in place
    bool text_set = false;                              // the program set the value since the last frame
    unsigned edit_round = 0; // one for each edit: ImGui keeps no undo records from one edit to the next
};

// One panel window and its controls, top to bottom in the order added.
class GLUI {
  public:
    ~GLUI();
    GLUI(const GLUI&) = delete;
    GLUI& operator=(const GLUI&) = delete;

    // Each add_* call puts a control below the earlier ones and resizes the
    // window to fit; the panel owns the control and returns it for later use.
    // A live variable (may be null) starts the control's value and is written
    // at each change, never read back (see the top of this file); cb(id), if
    // given, runs when the user changes the value (or presses a button).

    GLUI_Button* add_button(const char* name, int id = -1, GLUI_Update_CB cb = nullptr);
    GLUI_Separator* add_separator();
    GLUI_RadioGroup* add_radiogroup(int* live_var = nullptr, int id = -1, GLUI_Update_CB cb = nullptr);
    // The group's next choice, drawn under its earlier ones; null without a group.
    // Misuse (no group, an unsupported spinner type, a radio value naming no
    // button, an unknown limit type) is reported in one line on stderr; the
    // call then does what it can and the program carries on.
    GLUI_RadioButton* add_radiobutton_to_group(GLUI_RadioGroup* group, const char* name);
    // Only GLUI_SPINNER_INT is offered; live_var then points to an int. Any
    // other type leaves the live variable alone: the spinner keeps its own
    // value. A live variable passed by its own pointer type must be an int:
    // a double, float or const int one stops the build (the template below);
    // one already cast to void* cannot be checked, and is taken for an int.
    GLUI_Spinner* add_spinner(const char* name, int data_type = GLUI_SPINNER_INT, void* live_var = nullptr,
                              int id = -1, GLUI_Update_CB cb = nullptr);
    template <class T>
    GLUI_Spinner* add_spinner(const char* name, int data_type, T* live_var, int id = -1,
                              GLUI_Update_CB cb = nullptr)
    {
        static_assert(
            std::is_same<T, int>::value,
            "GLUI::add_spinner: the live variable of an int spinner is an int (float spinners are not "
            "offered)");
        return add_spinner(name, data_type, static_cast<void*>(live_var), id, cb);
    }

    // The panel's GLUT window. The window opens once the panel is built, as
    // GLUT's main loop starts, at the size that fits its controls; asking
    // for it earlier opens it at once.
    int get_glut_window_id() const;

  private:
    friend class GLUI_Master_Object;
    friend class GLUI_Control;
    friend const glui_detail::Panel* glui_detail::panel_behind(const GLUI* owner);
    GLUI(const char* name, int x, int y);
    void redisplay() const; // the panel shows its new state at its next frame, once it has a window
    template <class T> T* adopt(T* control, const char* name, int id, GLUI_Update_CB cb); // owns and lists it
    std::unique_ptr<glui_detail::Panel> panel; // window, ImGui state and controls
};

// The library's single entry point.
class GLUI_Master_Object {
  public:
    // A new top-level panel window titled `name` at screen position (x, y),
    // or where the window manager puts it when either is negative, sized to
    // its controls; GLUT's current window is left as it was. `flags` is
    // taken and ignored. Deleting the GLUI closes its window.
    GLUI* create_glui(const char* name, long flags = 0, int x = -1, int y = -1);
};

extern GLUI_Master_Object GLUI_Master;
