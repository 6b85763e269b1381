// What the controls ask of a panel frame while they draw: their rectangles
// recorded, their callbacks queued, and what they report to the keyboard
// navigation and the arrow repeat.
#include "control_frame.h"

#include <cfloat>
#include <cmath>

namespace glui_detail {

float ControlFrame::stretch_width(float natural) const
{
    // Measured at their natural width, the controls fix the window's width;
    // once it is set they fill it, so buttons line up.
    return measuring() ? natural : -FLT_MIN;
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
    sinks->rects[control][part] = r;
}

void ControlFrame::notify(void (*callback)(int), int id)
{
    // The widget already showed the old value in this frame.
    stale_ = true;
    if (!measuring()) {
        sinks->callbacks.add(callback, id);
    }
}

bool ControlFrame::focus_stop(StopKind kind)
{
    return !measuring() && sinks->nav.stop(kind);
}

bool ControlFrame::before_text_field(const GLUI_Spinner* spinner)
{
    return !measuring() && sinks->nav.before_text_field(spinner);
}

void ControlFrame::after_text_field(const GLUI_Spinner* spinner, bool active)
{
    if (!measuring()) {
        sinks->nav.after_text_field(spinner, active);
    }
}

void ControlFrame::end_edit()
{
    if (!measuring()) {
        sinks->nav.end_edit_now();
    }
}

void ControlFrame::text_field(const GLUI_Spinner* spinner, const char* id, char* text, size_t size)
{
    if (measuring()) {
        ImGui::InputText(id, text, size);
    } else {
        sinks->nav.text_field(spinner, id, text, size);
    }
}

bool ControlFrame::arrow(const GLUI_Spinner* spinner, int step)
{
    if (measuring()) {
        return false;
    }
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const bool by_pointer =
        sinks->arrows.seen(spinner, step, ImGui::IsItemActivated(), ImGui::IsItemActive(), hovered);
    // Pressed, an arrow gives the keyboard focus to its spinner's field.
    sinks->nav.part_of_last_stop(ImGui::IsItemActive());
    const bool by_key = sinks->nav.key_step(step);
    return by_pointer || by_key;
}

} // namespace glui_detail
