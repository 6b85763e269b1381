// A panel's keyboard focus, owned by the library rather than Dear ImGui:
// which control has it, what Tab, the arrows, Space and Enter do with it,
// which text field is being edited, its edit's undo, and the focus a click
// leaves. A panel has one focus; each field keeps its own edit.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <string>
#include <vector>

namespace glui_detail {

// The controls the keyboard can reach, in the order they are drawn.
enum class StopKind { button, radio, field };

// The input side changes the focus between frames; the next frame carries
// out what is left for it (a press, the start or end of an edit) as the
// controls draw themselves.
class KeyboardNav {
  public:
    // For the input side. move_focus: Tab and Shift+Tab (+1, -1, round
    // from one end to the other) and the arrows (-1, +1, stopping at the
    // ends), from no focus to the first control, ending any edit (its text
    // set); press: Space or Enter on the focused button or radio button;
    // edit: start editing the focused field; step: the focused field's
    // value one up (+1) or down (-1), its edit ended first; undo: the
    // field's text one change back (-1) or forward again (+1);
    // after_press: after a mouse press's frame, the control pressed keeps
    // the focus and a press on no control leaves none; keyboard_used: a key
    // went down, so the focus shows from now on, true when that changes
    // the picture.
    void move_focus(int direction, bool round);
    void press();
    void edit();
    void step(int direction);
    void undo(int direction);
    void after_press();
    bool keyboard_used();
    bool edit_pending() const
    {
        return edit_state == EditRequest::asked || edit_state == EditRequest::issued;
    }
    void drop_edit_request(); // one not started yet is stopped if it starts later

    // What the latest frame left.
    bool has_stops() const { return !stops.empty(); }
    int focused_stop() const { return focus; }
    bool field_focused() const;                              // the focused control is a text field
    bool editing_field() const { return edited != nullptr; } // any of the panel's fields

    // The frame's side, in frame order: begin_frame after NewFrame; then for
    // each field (told apart by address) before_text_field, true when that
    // field was being edited in the frame before, the field, and
    // after_text_field; stop after every focusable item, true when a
    // keyboard press is meant for it; end_frame.
    void begin_frame();
    bool before_text_field(const void* field);
    // The field itself: Dear ImGui's text field, its undo the panel's own.
    void text_field(const void* field, const char* id, char* text, size_t size);
    void after_text_field(const void* field, bool active);
    void end_edit_now(); // before the field: the edit under way ends in this frame
    bool stop(StopKind kind);
    // After an item that belongs to the stop drawn last (the spinner's
    // arrows to its field): pressed, it counts as a press on that stop.
    void part_of_last_stop(bool active);
    // After the field's stop, from its arrows: true when a key asked for
    // this step of the focused field in this frame.
    bool key_step(int direction);
    void end_frame();
    bool stale() const { return edit_state == EditRequest::issued; } // the next frame may start the edit

  private:
    // An edit asked for, issued to ImGui, or issued and no longer wanted.
    enum class EditRequest { none, asked, issued, withdrawn };
    struct Stop {
        StopKind kind;
        bool active; // pressed or being edited in the frame
    };
    // The field's text in each frame of an edit, through ImGui's callback.
    static int field_callback(ImGuiInputTextCallbackData* data);
    void track_edit(ImGuiInputTextCallbackData* data);

    std::vector<Stop> stops;   // of the latest frame, in order
    std::vector<Stop> drawing; // the frame being drawn
    int focus = -1;            // the focused stop, -1 for none
    bool highlight = false;    // the focus came from the keyboard, so it shows
    bool press_pending = false;
    bool end_edit = false; // the next frame ends the edit under way
    EditRequest edit_state = EditRequest::none;
    int edit_frames = 0; // frames since the edit request was issued
    // The field being edited as it was last drawn, null for none: ImGui
    // edits one item at a time, and a click from one field into another
    // ends the first edit a frame before the next one starts.
    const void* edited = nullptr;
    const void* drawing_field = nullptr; // the field being drawn, for its edit's callback
    int step_pending = 0;                // the focused field's step asked for: -1, +1 or 0
    int undo_pending = 0;                // undo (-1) or redo (+1) asked for, 0 for none
    // The texts of the edit under way (of whichever field) before each
    // change, and those undone since, latest last: one entry per change
    // that a frame saw, so a key typed over the selection is one change,
    // undone at once.
    std::vector<std::string> undo_texts;
    std::vector<std::string> redo_texts;
    std::string edit_text; // the text as the latest frame of the edit left it
};

} // namespace glui_detail
