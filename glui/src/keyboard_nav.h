// Keyboard navigation on a panel, which Dear ImGui 1.86 does only in part:
// Tab through every control, Enter as Space on buttons, typing on a focused
// field to edit it, and the focus a click leaves. Its .cpp alone reaches
// into ImGui's internals, so that a new ImGui release touches it alone.
#pragma once

#include <imgui.h>

#include <vector>

namespace glui_detail {

// One panel context's navigation. The input side asks for a change with a
// request_* call; the next frame carries it out and clears it, so a request
// lives from the key event that made it to the end of that event's frame.
class KeyboardNav {
  public:
    explicit KeyboardNav(ImGuiContext* ctx) : ctx(ctx) {}

    // Requests, made by the input side just before the frame that meets them.
    void request_tab(int direction); // focus to the next (+1) or previous (-1) stop, ending any edit
    void request_edit(int stop);     // start editing the text field at `stop`, if it is one

    // The frame's side, in frame order. begin_frame (after NewFrame) ends
    // the edit a Tab asked to end; stop follows every focusable item and
    // is true when the focus landed on it (the picture is then stale);
    // end_frame drops whatever request found no stop to act on.
    void begin_frame();
    bool stop(bool text);
    // Before a text field: starts editing it when asked, ends an edit the
    // program's new value (text_set) replaces, and keeps ImGui's edit state
    // in step with the text.
    void before_text_field(ImGuiID id, bool text_set);
    bool editing(ImGuiID id) const; // being edited now or in the frame before
    void end_frame();

    // After a mouse press's frame: the control pressed keeps the focus, a
    // press on no control leaves none focused (Tab starts at the first).
    void after_press();

    // What the latest frame left, for the input side.
    bool has_stops() const { return !stops.empty(); }
    int focused_stop() const;     // -1 for none
    bool field_focused() const;   // the focused stop is a text field
    bool idle_field(int s) const; // stop `s` is a text field not being edited
    bool editing_field() const;   // some text field is being edited
    bool busy() const;            // an item is pressed or being edited

  private:
    struct FocusStop {
        ImGuiID id = 0;
        bool text = false; // a text field: focusing it starts editing
    };
    ImGuiContext* ctx;
    std::vector<FocusStop> stops; // of the latest frame, in Tab order
    int focus_target = -1;        // request_tab: the stop to focus; cleared by end_frame
    ImGuiID edit_request = 0;     // request_edit: cleared by the field or by end_frame
    bool end_edit = false;        // request_tab: end the edit (or press) first; cleared by begin_frame
    bool pointer_focus = false;   // after_press: a click, not ImGui's default, put the focus where it is
};

} // namespace glui_detail
