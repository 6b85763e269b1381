// The controls' side of a panel frame: the keyboard focus and its stops,
// a field's edit and its undo, a held arrow's repeat, the rectangles drawn
// and the callbacks queued. Dear ImGui draws the controls and edits the
// text field; everything else here uses its public calls alone:
// SetKeyboardFocusHere starts an edit, SetWindowFocus(nullptr) ends one.
#include "control_frame.h"

#include "imgui_compat.h"
#include "layout.h"
#include "panel_window.h"
#include "scale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace glui_detail {

constexpr unsigned REPEAT_DELAY_MS = 400;   // an arrow held this long starts repeating
constexpr unsigned REPEAT_INTERVAL_MS = 80; // then steps this often

constexpr float HIGHLIGHT_GAP = 2.0F;   // between a control and its focus rectangle, pixels at scale 1
constexpr float HIGHLIGHT_WIDTH = 2.0F; // the rectangle's line, pixels at scale 1

bool ControlFrame::field_focused() const
{
    return focus >= 0 && focus < static_cast<int>(stops.size()) && stops[focus].kind == StopKind::field;
}

void ControlFrame::move_focus(int direction, bool round)
{
    const int n = static_cast<int>(stops.size());
    if (n == 0) {
        return;
    }
    // From no focus the first control, whichever way: nothing reaches Exit
    // by one key from nowhere. Tab goes round; the arrows stop at the ends,
    // so that no run of Up presses lands on the last control.
    if (focus < 0) {
        focus = 0;
    } else if (round) {
        focus = (focus + direction + n) % n;
    } else {
        focus = std::clamp(focus + direction, 0, n - 1);
    }
    highlight = true;
    press_pending = false;
    step_pending = 0;
    end_edit = editing_field(); // a field reached is focused, not edited, until a key edits it
}

void ControlFrame::drop_edit_request()
{
    edit_state = EditRequest::none;
}

void ControlFrame::press()
{
    press_pending = focus >= 0 && !field_focused();
}

void ControlFrame::edit()
{
    if (field_focused() && !editing_field() && edit_state == EditRequest::none) {
        edit_state = EditRequest::asked;
    }
}

void ControlFrame::step(int direction)
{
    if (!field_focused()) {
        return;
    }
    // As the arrow beside it would: an edit under way ends with its text
    // set, then the value steps from there, in the same frame.
    step_pending = direction;
    end_edit = editing_field();
}

void ControlFrame::undo(int direction)
{
    if (editing_field()) {
        undo_pending = direction;
    }
}

void ControlFrame::after_press()
{
    focus = -1;
    for (int i = 0; i < static_cast<int>(stops.size()); ++i) {
        if (stops[i].active) {
            focus = i;
        }
    }
    // As on today's desktops (a browser's :focus-visible): a click shows no
    // focus rectangle, the clicked control's own look is enough; the first
    // key after it shows where the keyboard acts.
    highlight = false;
}

bool ControlFrame::keyboard_used()
{
    const bool shows = focus >= 0 && !highlight;
    highlight = true;
    return shows;
}

void ControlFrame::end_edit_now()
{
    // Inside the frame, so the field sees itself deactivated and commits.
    // Taking the focus from every window is what ends an edit; the panel's
    // window gets it back at once, so that a later edit can start.
    ImGui::SetWindowFocus(nullptr);
    ImGui::SetWindowFocus(PANEL_WINDOW_NAME);
}

void ControlFrame::begin_frame()
{
    if (end_edit) {
        end_edit_now();
        end_edit = false;
    }
    drawing.clear();
    picture_stale = false;
}

bool ControlFrame::before_text_field(const void* field)
{
    const int index = static_cast<int>(drawing.size());
    if (edit_state == EditRequest::asked && index == focus) {
        // Starts editing with the text selected, so that typing replaces
        // it; ImGui does so within a frame or two.
        ImGui::SetKeyboardFocusHere(0);
        edit_state = EditRequest::issued;
    }
    return field == edited;
}

void ControlFrame::text_field(const void* field, const char* id, char* text, size_t size)
{
    drawing_field = field;
    // Dear ImGui's own undo keeps typing over a selection as two changes
    // (the selection deleted, the key inserted), so one Ctrl+Z would leave
    // the field empty; the panel keeps the edit's texts itself instead.
    ImGui::InputText(id, text, size,
                     ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_NoUndoRedo |
                         ImGuiInputTextFlags_CallbackAlways,
                     field_callback, this);
    drawing_field = nullptr;
}

int ControlFrame::field_callback(ImGuiInputTextCallbackData* data)
{
    static_cast<ControlFrame*>(data->UserData)->track_edit(data);
    return 0;
}

void ControlFrame::track_edit(ImGuiInputTextCallbackData* data)
{
    // Called in every frame of an edit, with the text as that frame left it.
    std::string now(data->Buf, static_cast<size_t>(data->BufTextLen));
    if (drawing_field != edited) {
        // A new edit: the one before, of this field or another, is over.
        undo_texts.clear();
        redo_texts.clear();
        edit_text = std::move(now);
    } else if (now != edit_text) {
        undo_texts.push(edit_text);
        redo_texts.clear();
        edit_text = std::move(now);
    }
    if (undo_pending == 0) {
        return;
    }
    TextStack& from = undo_pending < 0 ? undo_texts : redo_texts;
    TextStack& to = undo_pending < 0 ? redo_texts : undo_texts;
    undo_pending = 0;
    if (from.empty()) {
        return;
    }
    to.push(edit_text);
    edit_text = from.pop();
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, edit_text.c_str());
    data->SelectAll(); // as it stood: typing replaces it again
}

void ControlFrame::after_text_field(const void* field, bool active)
{
    // Only this field's own entry: another field drawn later in the frame
    // must not undo what an earlier one said of itself.
    if (active) {
        edited = field;
    } else if (edited == field) {
        edited = nullptr;
    }
    if (active && edit_state == EditRequest::issued) {
        edit_state = EditRequest::none;
    }
}

bool ControlFrame::focus_stop(StopKind kind)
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

bool ControlFrame::key_step(int direction)
{
    const int field = static_cast<int>(drawing.size()) - 1; // the stop just drawn
    if (step_pending != direction || field != focus || field < 0 || drawing[field].kind != StopKind::field) {
        return false;
    }
    step_pending = 0;
    return true;
}

void ControlFrame::end_frame()
{
    stops = drawing;
    press_pending = false;
    step_pending = 0;
    undo_pending = 0;
    if (focus >= static_cast<int>(stops.size())) {
        focus = -1;
    }
    if (arrow_went_down) {
        arrow_went_down = false;
        arm_repeat(REPEAT_DELAY_MS);
    }
}

bool ControlFrame::measuring() const
{
    return panel == nullptr;
}

float ControlFrame::stretch_width(float natural) const
{
    // Measured at their natural width, the controls fix the window's width;
    // once it is set they fill it, so buttons line up.
    return measuring() ? natural : -FLT_MIN;
}

float ControlFrame::scaled(float px) const
{
    // The current context's font size carries the panel's scale.
    return px * ImGui::GetFontSize() / BASE_FONT_PX;
}

void ControlFrame::record(const GLUI_Control* control, int part)
{
    if (measuring()) {
        return;
    }
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    DrawnRect r;
    r.x = static_cast<int>(std::floor(min.x));
    r.y = static_cast<int>(std::floor(min.y));
    r.w = static_cast<int>(std::ceil(max.x)) - r.x;
    r.h = static_cast<int>(std::ceil(max.y)) - r.y;
    drawn[control][part] = r;
}

bool ControlFrame::rect(const GLUI_Control* control, int part, DrawnRect* out) const
{
    auto c = drawn.find(control);
    if (c == drawn.end()) {
        return false;
    }
    auto r = c->second.find(part);
    if (r == c->second.end()) {
        return false;
    }
    *out = r->second;
    return true;
}

const ControlRects& ControlFrame::rects() const
{
    return drawn;
}

void ControlFrame::notify(void (*callback)(int), int id)
{
    // The widget already showed the old value in this frame.
    picture_stale = true;
    if (!measuring() && callback != nullptr) {
        callbacks.emplace_back(callback, id);
    }
}

void ControlFrame::run_callbacks()
{
    // A callback may switch GLUT's window, quit, or change the panel's
    // controls, none of which a frame survives, so the frame is over by now.
    auto now = std::move(callbacks);
    callbacks.clear();
    for (auto& [cb, id] : now) {
        cb(id);
    }
}

bool ControlFrame::stale() const
{
    return picture_stale;
}

bool ControlFrame::arrow(const GLUI_Spinner* spinner, int step)
{
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const bool by_pointer =
        arrow_seen(spinner, step, ImGui::IsItemActivated(), ImGui::IsItemActive(), hovered);
    // Pressed, an arrow gives the keyboard focus to its spinner's field, the
    // stop drawn before it.
    if (ImGui::IsItemActive() && !drawing.empty()) {
        drawing.back().active = true;
    }
    return by_pointer || key_step(step);
}

bool ControlFrame::arrow_seen(const GLUI_Spinner* s, int arrow_step, bool activated, bool active,
                              bool is_hovered)
{
    if (activated) {
        held_spinner = s;
        held_step = arrow_step;
        held_hovered = is_hovered;
        arrow_went_down = true;
        step_due = false;
        return true;
    }
    const bool this_arrow = held_spinner == s && held_step == arrow_step;
    if (active) {
        held_hovered = is_hovered;
        // The pointer may have left the arrow since the tick: no step then.
        const bool steps = step_due && this_arrow && held_hovered;
        if (this_arrow) {
            step_due = false;
        }
        return steps;
    }
    if (this_arrow) {
        let_go_arrow();
    }
    return false;
}

void ControlFrame::let_go_arrow()
{
    held_spinner = nullptr;
    held_step = 0;
    held_hovered = false;
    step_due = false;
}

void ControlFrame::arm_repeat(unsigned ms)
{
    ++timers_pending;
    panel->start_timer(ms, PanelTimer::arrow_repeat);
}

void ControlFrame::arrow_tick()
{
    // Only the latest timer carries on; one armed by an earlier press that
    // has not fired yet just runs out.
    if (--timers_pending > 0 || held_spinner == nullptr) {
        return;
    }
    if (held_hovered) {
        step_due = true;
        panel->frame_needed();
    }
    // The frame may have seen the arrow let go.
    if (held_spinner != nullptr) {
        arm_repeat(REPEAT_INTERVAL_MS);
    }
}

bool ControlFrame::repeat_pending() const
{
    return timers_pending > 0;
}

bool ControlFrame::edit_pending() const
{
    return edit_state == EditRequest::asked || edit_state == EditRequest::issued;
}

bool ControlFrame::has_stops() const
{
    return !stops.empty();
}

bool ControlFrame::editing_field() const
{
    return edited != nullptr;
}

} // namespace glui_detail
