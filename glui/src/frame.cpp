// What the controls ask of a panel frame while they draw: their rectangles,
// their callbacks, keyboard focus and the state of the spinner arrows.
#include "panel.h"

#include <imgui_internal.h>

#include <cfloat>
#include <cmath>

namespace glui_detail {

float Frame::stretch_width(float natural) const
{
    // Measured at their natural width, the controls fix the window's width;
    // once it is set they fill it, so buttons line up.
    return measuring_ ? natural : -FLT_MIN;
}

void Frame::record(const GLUI_Control* control, glui_testing::Part part)
{
    if (measuring_) {
        return;
    }
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    glui_testing::Rect r;
    r.x = static_cast<int>(std::floor(min.x));
    r.y = static_cast<int>(std::floor(min.y));
    r.w = static_cast<int>(std::ceil(max.x)) - r.x;
    r.h = static_cast<int>(std::ceil(max.y)) - r.y;
    state.rects[control][static_cast<int>(part)] = r;
}

void Frame::notify(const GLUI_Control& control)
{
    // The widget already showed the old value in this frame.
    state.changed = true;
    if (!measuring_ && control.callback != nullptr) {
        state.callbacks.emplace_back(control.callback, control.user_id);
    }
}

void Frame::focus_stop(bool text)
{
    if (measuring_) {
        return;
    }
    const int index = static_cast<int>(state.stops.size());
    state.stops.push_back({ImGui::GetItemID(), text});
    if (index != state.focus_target) {
        return;
    }
    state.focus_target = -1;
    state.changed = true; // the highlight shows from the next frame on
    ImGui::SetFocusID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
    // Show the keyboard highlight, as ImGui's own navigation would.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    g.NavDisableHighlight = false;
    g.NavDisableMouseHover = true;
}

void Frame::before_text_field(ImGuiID id, bool text_set)
{
    if (measuring_) {
        return;
    }
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (text_set && g.ActiveId == id) {
        ImGui::ClearActiveID(); // the program's value wins over a half-typed one
    }
    if (g.ActiveId != id && g.InputTextState.ID == id) {
        // ImGui keeps a field's cursor and undo records from one edit to the
        // next and replays them on whatever text it finds then; but the
        // panel rewrites the text between edits (a commit, a clamp, an arrow
        // step, set_int_val), so old records would point past its end. Each
        // edit starts afresh instead.
        g.InputTextState.ID = 0;
    }
    const bool tabbed_to = static_cast<int>(state.stops.size()) == state.focus_target;
    if (tabbed_to || state.edit_request == id) {
        // Starts editing as if Enter had been pressed on the field, in this
        // very frame, and selects the text so that typing replaces it.
        g.NavActivateInputId = id;
        state.edit_request = 0;
    }
}

bool Frame::editing(ImGuiID id) const
{
    // Also the frame after: an edit ended from outside (by Tab) is committed
    // from the text as typed.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.ActiveId == id || g.ActiveIdPreviousFrame == id;
}

void Frame::arrow(GLUI_Spinner* spinner, int step)
{
    if (measuring_) {
        return;
    }
    HeldArrow& held = state.held;
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    if (ImGui::IsItemActivated()) {
        held = {spinner, step, hovered};
        state.arrow_went_down = true;
    } else if (ImGui::IsItemActive()) {
        held.hovered = hovered;
    } else if (held.spinner == spinner && held.step == step) {
        held = {};
    }
}

} // namespace glui_detail
