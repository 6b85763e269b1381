// What a panel's controls draw into, frame after frame: the keyboard focus
// (Tab, the arrows, Space and Enter), the field being edited and its undo,
// a held arrow's repeat, where each control was drawn and the callbacks the
// frame queued. Each panel has one for its window and one that only
// measures the controls. Internal to the library.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class GLUI_Control; // the controls are told apart by address here
class GLUI_Spinner;

namespace glui_detail {

class Panel;

// A part of a control as drawn, in the window's pixels from its top left.
struct DrawnRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where each control and each of its parts (glui_testing::Part as a number,
// 0 the whole) was drawn in the latest frame.
using ControlRects = std::unordered_map<const GLUI_Control*, std::unordered_map<int, DrawnRect>>;

// The controls the keyboard can reach, in the order they are drawn.
enum class StopKind { button, radio, field };

// The input side changes the focus between frames; the next frame carries
// out what is left for it (a press, the start or end of an edit) as the
// controls draw themselves.
class ControlFrame {
  public:
    // `panel` asks for the repeat's timers and frames; null: the frame only
    // measures the controls, reports nothing and holds no focus.
    explicit ControlFrame(Panel* panel) : panel(panel) {}

    // --- For the controls, as they draw themselves.
    bool measuring() const;
    float stretch_width(float natural) const; // natural while measuring, else the panel's width
    float scaled(float px) const;             // px pixels at scale 1, at the panel's scale
    void record(const GLUI_Control* control, int part = 0);
    // A control's value changed: its callback (may be null) with its id,
    // run once the frame is over.
    void notify(void (*callback)(int), int id);
    // After each focusable item: true when a key press (Space, Enter) is
    // meant for it in this frame, as a click would be.
    bool focus_stop(StopKind kind);
    // Around a spinner's text field, told apart by address: before it,
    // whether it was being edited in the frame before; the field itself
    // (Dear ImGui's text field, its undo the panel's own); after it,
    // whether it is being edited now.
    bool before_text_field(const void* field);
    void text_field(const void* field, const char* id, char* text, size_t size);
    void after_text_field(const void* field, bool active);
    void end_edit_now(); // before the field: the edit under way ends in this frame
    // After an arrow button: true when it steps its spinner in this frame,
    // pressed, held long enough, or asked for by Up or Down on the field.
    // Pressed, it gives the keyboard focus to its spinner's field.
    bool arrow(const GLUI_Spinner* spinner, int step);

    // --- For the panel, around each frame.
    void begin_frame(); // after ImGui's NewFrame
    void end_frame();
    bool stale() const;   // the picture is behind: a value changed after it was drawn
    void run_callbacks(); // after the frame: a callback may quit or change the panel
    void arrow_tick();    // the repeat timer fired: a frame for the next step, if one is due
    bool repeat_pending() const;
    bool rect(const GLUI_Control* control, int part, DrawnRect* out) const;
    const ControlRects& rects() const;

    // --- For the input side, between frames. move_focus: Tab and Shift+Tab
    // (+1, -1, round from one end to the other) and the arrows (-1, +1,
    // stopping at the ends), from no focus to the first control, ending any
    // edit; press: Space or Enter on the focused button or radio button;
    // edit: start editing the focused field; step: the focused field's
    // value one up or down, its edit ended first; undo: the field's text one
    // change back (-1) or forward again (+1); after_press: after a mouse
    // press's frame, the control pressed keeps the focus and a press on no
    // control leaves none; keyboard_used: a key went down, so the focus
    // shows from now on, true when that changes the picture; let_go_arrow:
    // the mouse button went up where the panel did not see it.
    void move_focus(int direction, bool round);
    void press();
    void edit();
    void step(int direction);
    void undo(int direction);
    void after_press();
    bool keyboard_used();
    void let_go_arrow();
    // An edit asked for and not started yet; drop_edit_request gives it up.
    // The input side runs frames until ImGui has started it, so between two
    // events no request is left.
    bool edit_pending() const;
    void drop_edit_request();
    bool has_stops() const;
    bool field_focused() const; // the focused control is a text field
    bool editing_field() const; // any of the panel's fields

  private:
    // An edit asked for, or issued to ImGui (SetKeyboardFocusHere) and not
    // started yet.
    enum class EditRequest { none, asked, issued };
    struct Stop {
        StopKind kind;
        bool active; // pressed or being edited in the frame
    };
    static int field_callback(ImGuiInputTextCallbackData* data);
    void track_edit(ImGuiInputTextCallbackData* data); // the field's text in each frame of an edit
    bool arrow_seen(const GLUI_Spinner* s, int arrow_step, bool activated, bool active, bool is_hovered);
    void arm_repeat(unsigned ms);
    bool key_step(int direction); // the focused field's step asked for by a key, in this frame

    Panel* panel;
    bool picture_stale = false;
    ControlRects drawn;                                   // of the latest frame
    std::vector<std::pair<void (*)(int), int>> callbacks; // queued by the frame

    std::vector<Stop> stops;   // of the latest frame, in order
    std::vector<Stop> drawing; // the frame being drawn
    int focus = -1;            // the focused stop, -1 for none
    bool highlight = false;    // the focus came from the keyboard, so it shows
    bool press_pending = false;
    bool end_edit = false; // the next frame ends the edit under way
    EditRequest edit_state = EditRequest::none;
    // The field being edited as it was last drawn, null for none: ImGui
    // edits one item at a time, and a click from one field into another
    // ends the first edit a frame before the next one starts.
    const void* edited = nullptr;
    const void* drawing_field = nullptr; // the field being drawn, for its edit's callback
    int step_pending = 0;                // the focused field's step asked for: -1, +1 or 0
    int undo_pending = 0;                // undo (-1) or redo (+1) asked for, 0 for none
    // Texts back to back, latest last, a few bytes each: a flood of keys
    // into a field makes thousands of changes.
    class TextStack {
      public:
        bool empty() const { return ends.empty(); }
        void push(const std::string& text)
        {
            chars += text;
            ends.push_back(chars.size());
        }
        std::string pop()
        {
            ends.pop_back();
            const size_t start = ends.empty() ? 0 : ends.back();
            std::string text = chars.substr(start);
            chars.resize(start);
            return text;
        }
        void clear()
        {
            chars.clear();
            ends.clear();
        }

      private:
        std::string chars;
        std::vector<size_t> ends; // where each text ends in chars
    };
    // The texts of the edit under way before each change, and those undone
    // since, latest last: one entry per change that a frame saw, so a key
    // typed over the selection is one change, undone at once.
    TextStack undo_texts;
    TextStack redo_texts;
    std::string edit_text; // the text as the latest frame of the edit left it

    // The arrow held down, if any: its first step is its own click, the next
    // ones come from the repeat timer while it stays down under the pointer.
    const GLUI_Spinner* held_spinner = nullptr;
    int held_step = 0;
    bool held_hovered = false;    // the arrow repeats only while the pointer is on it
    bool arrow_went_down = false; // in the latest frame: the timer is to be armed
    bool step_due = false;        // a tick asked for a step in the frame it runs
    int timers_pending = 0;       // armed and not yet fired
};

} // namespace glui_detail
