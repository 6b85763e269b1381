// Keyboard navigation carried out on Dear ImGui's internal state: focus
// moved by Tab, editing started from the keyboard, the highlight a click
// leaves. Every use of imgui_internal.h in the library is here.
#include "keyboard_nav.h"

#include <imgui_internal.h>

namespace glui_detail {

int KeyboardNav::focused_stop() const
{
    // ImGui puts its navigation on the first item by itself; until the user
    // has clicked a control or tabbed, no control counts as focused.
    if (ctx->NavDisableHighlight && !pointer_focus) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(stops.size()); ++i) {
        if (stops[i].id == ctx->NavId) {
            return i;
        }
    }
    return -1;
}

bool KeyboardNav::field_focused() const
{
    const int s = focused_stop();
    return s >= 0 && stops[s].text;
}

bool KeyboardNav::idle_field(int s) const
{
    return s >= 0 && s < static_cast<int>(stops.size()) && stops[s].text && ctx->ActiveId != stops[s].id;
}

bool KeyboardNav::editing_field() const
{
    for (const FocusStop& s : stops) {
        if (s.text && s.id != 0 && s.id == ctx->ActiveId) {
            return true;
        }
    }
    return false;
}

bool KeyboardNav::busy() const
{
    return ctx->ActiveId != 0;
}

void KeyboardNav::request_tab(int direction)
{
    // ImGui 1.86 tabs only between text fields; the panel walks every control.
    const int n = static_cast<int>(stops.size());
    if (n == 0) {
        return;
    }
    const int current = focused_stop();
    if (current < 0) {
        focus_target = direction > 0 ? 0 : n - 1;
    } else {
        focus_target = (current + direction + n) % n;
    }
    end_edit = ctx->ActiveId != 0;
}

void KeyboardNav::request_edit(int stop)
{
    if (stop >= 0 && stop < static_cast<int>(stops.size()) && stops[stop].text) {
        edit_request = stops[stop].id;
    }
}

void KeyboardNav::begin_frame()
{
    if (end_edit) {
        // Inside the frame, so the field sees itself deactivated and commits.
        ImGui::ClearActiveID();
        end_edit = false;
    }
    stops.clear();
}

bool KeyboardNav::stop(bool text)
{
    const int index = static_cast<int>(stops.size());
    stops.push_back({ImGui::GetItemID(), text});
    if (index != focus_target) {
        return false;
    }
    focus_target = -1;
    ImGui::SetFocusID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
    // Show the keyboard highlight, as ImGui's own navigation would; it
    // shows from the next frame on.
    ctx->NavDisableHighlight = false;
    ctx->NavDisableMouseHover = true;
    return true;
}

void KeyboardNav::before_text_field(ImGuiID id, bool text_set)
{
    ImGuiContext& g = *ctx;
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
    const bool tabbed_to = static_cast<int>(stops.size()) == focus_target;
    if (tabbed_to || edit_request == id) {
        // Starts editing as if Enter had been pressed on the field, in this
        // very frame, and selects the text so that typing replaces it.
        g.NavActivateInputId = id;
        edit_request = 0;
    }
}

bool KeyboardNav::editing(ImGuiID id) const
{
    // Also the frame after: an edit ended from outside (by Tab) is committed
    // from the text as typed.
    return ctx->ActiveId == id || ctx->ActiveIdPreviousFrame == id;
}

void KeyboardNav::end_frame()
{
    focus_target = -1;
    edit_request = 0;
}

void KeyboardNav::after_press()
{
    // ImGui takes a press on the background as the start of a window move.
    const ImGuiWindow* w = ctx->ActiveIdWindow;
    pointer_focus = ctx->ActiveId != 0 && (w == nullptr || ctx->ActiveId != w->MoveId);
    if (!pointer_focus) {
        ctx->NavDisableHighlight = true; // and no highlight left behind
    }
}

} // namespace glui_detail
