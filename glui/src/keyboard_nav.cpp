// The panel's own keyboard focus. Dear ImGui draws the controls and edits
// the text field; everything else here uses its public calls alone:
// SetKeyboardFocusHere starts an edit, SetWindowFocus(nullptr) ends one.
#include "keyboard_nav.h"

#include "imgui_compat.h"
#include "layout.h"
#include "scale.h"

#include <algorithm>
#include <cmath>

namespace glui_detail {

constexpr int EDIT_START_FRAMES = 3;    // ImGui starts a requested edit within this many frames
constexpr float HIGHLIGHT_GAP = 2.0F;   // between a control and its focus rectangle, pixels at scale 1
constexpr float HIGHLIGHT_WIDTH = 2.0F; // the rectangle's line, pixels at scale 1

bool KeyboardNav::field_focused() const
{
    return focus >= 0 && focus < static_cast<int>(stops.size()) && stops[focus].kind == StopKind::field;
}

void KeyboardNav::move_focus(int direction)
{
    const int n = static_cast<int>(stops.size());
    if (n == 0) {
        return;
    }
    // From no focus the first control, whichever way: nothing reaches Exit
    // by one key from nowhere.
    focus = focus < 0 ? 0 : (focus + direction + n) % n;
    highlight = true;
    press_pending = false;
    end_edit = field_active;
    if (stops[focus].kind == StopKind::field) {
        edit_state = EditRequest::asked;
    } else {
        drop_edit_request();
    }
}

void KeyboardNav::drop_edit_request()
{
    // ImGui may still carry out an edit it was asked for; it is ended as
    // soon as it starts.
    edit_state = edit_state == EditRequest::issued ? EditRequest::withdrawn : EditRequest::none;
}

void KeyboardNav::press()
{
    press_pending = focus >= 0 && !field_focused();
}

void KeyboardNav::edit()
{
    if (field_focused() && !field_active && edit_state == EditRequest::none) {
        edit_state = EditRequest::asked;
    }
}

void KeyboardNav::after_press()
{
    focus = -1;
    for (int i = 0; i < static_cast<int>(stops.size()); ++i) {
        if (stops[i].active) {
            focus = i;
        }
    }
    highlight = false; // a pointer's focus shows as ImGui's own pressed look
    if (field_active) {
        edit_state = EditRequest::none; // the click's own edit
    } else {
        drop_edit_request();
    }
}

void KeyboardNav::end_edit_now()
{
    // Inside the frame, so the field sees itself deactivated and commits.
    // Taking the focus from every window is what ends an edit; the panel's
    // window gets it back at once, so that a later edit can start.
    ImGui::SetWindowFocus(nullptr);
    ImGui::SetWindowFocus(PANEL_WINDOW_NAME);
}

void KeyboardNav::begin_frame()
{
    if (end_edit) {
        end_edit_now();
        end_edit = false;
    }
    drawing.clear();
}

void KeyboardNav::before_text_field()
{
    const int index = static_cast<int>(drawing.size());
    if (edit_state == EditRequest::asked && index == focus) {
        // Starts editing with the text selected, so that typing replaces
        // it; ImGui does so within a frame or two.
        ImGui::SetKeyboardFocusHere(0);
        edit_state = EditRequest::issued;
        edit_frames = 0;
    }
}

void KeyboardNav::after_text_field(bool active)
{
    field_active = active;
    if (active && edit_state == EditRequest::withdrawn) {
        end_edit_now(); // nothing typed yet: nothing to commit
        field_active = false;
        edit_state = EditRequest::none;
    } else if (active && edit_state == EditRequest::issued) {
        edit_state = EditRequest::none;
    }
}

bool KeyboardNav::stop(StopKind kind)
{
    const int index = static_cast<int>(drawing.size());
    drawing.push_back({kind, ImGui::IsItemActive()});
    if (index != focus) {
        return false;
    }
    if (highlight) {
        const float gap = scaled(HIGHLIGHT_GAP);
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddRect(
            ImVec2(min.x - gap, min.y - gap), ImVec2(max.x + gap, max.y + gap), focus_colour(),
            ImGui::GetStyle().FrameRounding, 0, std::max(1.0F, std::floor(scaled(HIGHLIGHT_WIDTH))));
    }
    const bool pressed = press_pending;
    press_pending = false;
    return pressed;
}

void KeyboardNav::end_frame()
{
    stops = drawing;
    press_pending = false;
    if (focus >= static_cast<int>(stops.size())) {
        focus = -1;
    }
    if ((edit_state == EditRequest::issued || edit_state == EditRequest::withdrawn) &&
        ++edit_frames >= EDIT_START_FRAMES) {
        edit_state = EditRequest::none; // the field was not there to edit
    }
}

} // namespace glui_detail
