// The controls: their values and live variables, and how each draws itself
// into a panel frame with Dear ImGui widgets, at the panel's scale.
#include "control_frame.h"
#include "layout.h"
#include "message.h"

#include <GL/glui.h>
#include <GL/glui_testing.h>

#include <imgui.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using glui_detail::ControlFrame;
using glui_detail::StopKind;
using glui_testing::Part;

// A part as the frame records it: by number, below the interface's types.
static int part(Part p)
{
    return static_cast<int>(p);
}

void GLUI_Control::redisplay_panel() const
{
    if (glui != nullptr) {
        glui->redisplay();
    }
}

void GLUI_Button::draw(ControlFrame& frame)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const float natural = ImGui::CalcTextSize(name.c_str(), nullptr, true).x + 2 * style.FramePadding.x;
    const float least = frame.scaled(glui_detail::MIN_BUTTON_WIDTH);
    ImGui::PushID(this);
    const bool clicked =
        ImGui::Button(name.c_str(), ImVec2(frame.stretch_width(std::max(natural, least)), 0));
    frame.record(this);
    if (frame.focus_stop(StopKind::button) || clicked) {
        frame.notify(callback, user_id);
    }
    ImGui::PopID();
}

void GLUI_Separator::draw(ControlFrame& frame)
{
    ImGui::Separator();
    // ImGui draws it one pixel thick at any scale: a thicker line goes over
    // its own, which has already taken its place in the layout.
    const float thickness = std::floor(frame.scaled(1.0F));
    if (thickness > 1.0F) {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddRectFilled(min, ImVec2(max.x, min.y + thickness),
                                                  ImGui::GetColorU32(ImGuiCol_Separator));
    }
    frame.record(this);
}

void GLUI_RadioButton::draw(ControlFrame& /*frame*/)
{
    // Its group draws it, beside the others.
}

bool GLUI_RadioGroup::store(int v)
{
    const bool changed = v != value;
    value = v;
    if (live_var != nullptr) {
        *live_var = v;
    }
    return changed;
}

void GLUI_RadioGroup::set_int_val(int v)
{
    // A value naming none of the buttons would leave the group showing no
    // choice at all; the old one stays instead.
    if (v < 0 || v >= static_cast<int>(buttons.size())) {
        glui_detail::say("GLUI_RadioGroup::set_int_val(%d): the group has %d buttons; it stays at %d", v,
                         static_cast<int>(buttons.size()), value);
        return;
    }
    store(v);
    redisplay_panel();
}

int GLUI_RadioGroup::get_int_val() const
{
    return value;
}

void GLUI_RadioGroup::draw(ControlFrame& frame)
{
    if (buttons.empty()) {
        return;
    }
    ImGui::BeginGroup();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        GLUI_RadioButton* b = buttons[i];
        ImGui::PushID(b);
        const bool clicked = ImGui::RadioButton(b->name.c_str(), value == i);
        frame.record(b);
        if ((frame.focus_stop(StopKind::radio) || clicked) && store(i)) {
            frame.notify(callback, user_id);
        }
        ImGui::PopID();
    }
    ImGui::EndGroup();
    frame.record(this);
}

bool GLUI_Spinner::store(long long v)
{
    if (limit_type != GLUI_LIMIT_NONE) {
        v = std::clamp<long long>(v, low, high);
    }
    v = std::clamp<long long>(v, INT_MIN, INT_MAX);
    const bool changed = v != value;
    value = static_cast<int>(v);
    if (live_var != nullptr) {
        *live_var = value;
    }
    return changed;
}

void GLUI_Spinner::set_int_limits(int lo, int hi, int type)
{
    if (type != GLUI_LIMIT_NONE && type != GLUI_LIMIT_CLAMP && type != GLUI_LIMIT_WRAP) {
        glui_detail::say("GLUI_Spinner::set_int_limits(%d, %d, %d): unknown limit type; clamping", lo, hi,
                         type);
        type = GLUI_LIMIT_CLAMP;
    }
    low = std::min(lo, hi);
    high = std::max(lo, hi);
    limit_type = type;
    store(value);
    show_value();
    text_set = true;
    redisplay_panel();
}

void GLUI_Spinner::set_int_val(int v)
{
    store(v);
    show_value();
    text_set = true;
    redisplay_panel();
}

int GLUI_Spinner::get_int_val() const
{
    return value;
}

void GLUI_Spinner::show_value()
{
    std::snprintf(text.data(), text.size(), "%d", value);
}

// An integer with optional sign and surrounding blanks, nothing else; values
// beyond long long come back as its limits, to be clamped like any other.
static bool parse_integer(const char* s, long long* out)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s, &end, 10);
    if (end == s) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    if (*end != '\0') {
        return false;
    }
    *out = v;
    return true;
}

void GLUI_Spinner::commit_text(ControlFrame& frame)
{
    long long v = 0;
    if (parse_integer(text.data(), &v) && store(v)) {
        frame.notify(callback, user_id);
    }
    show_value();
}

void GLUI_Spinner::draw_field(ControlFrame& frame)
{
    // While an edit is under way the field shows the text as typed; an edit
    // that has just ended is committed from that text in this frame.
    bool was_editing = frame.before_text_field(this);
    if (text_set && was_editing) {
        // The program's value wins over a half-typed one: the edit ends
        // unseen by the field, which comes back under a new id with the
        // program's text, and nothing is committed.
        frame.end_edit_now();
        ++edit_round;
        was_editing = false;
    }
    if (!frame.measuring()) {
        text_set = false;
    }
    if (!frame.measuring() && !was_editing) {
        show_value();
    }
    ImGui::SetNextItemWidth(frame.scaled(glui_detail::FIELD_WIDTH));
    // ImGui keeps a field's cursor and undo records from one edit to the
    // next, by its id, and replays them on whatever text it finds then; but
    // the panel rewrites the text between edits (a commit, a clamp, an arrow
    // step, set_int_val), so old records would point past its end. Each
    // edit gets an id of its own instead.
    ImGui::PushID(static_cast<int>(edit_round));
    frame.text_field(this, "##value", text.data(), text.size());
    ImGui::PopID();
    frame.record(this, part(Part::spinner_field));
    frame.after_text_field(this, ImGui::IsItemActive());
    if (ImGui::IsItemDeactivated()) {
        commit_text(frame);
        ++edit_round;
    }
    frame.focus_stop(StopKind::field);
}

void GLUI_Spinner::draw_arrow(ControlFrame& frame, int step)
{
    // The step is taken when the arrow goes down, and again in each frame
    // the panel's repeat timer asks for while it stays down, or when Up or
    // Down is pressed on the field: every step takes this one road, so each
    // one's callback is queued like a click's.
    ImGui::ArrowButton(step < 0 ? "##down" : "##up", step < 0 ? ImGuiDir_Down : ImGuiDir_Up);
    frame.record(this, part(step < 0 ? Part::spinner_down : Part::spinner_up));
    if (frame.arrow(this, step) && store(static_cast<long long>(value) + step)) {
        frame.notify(callback, user_id);
    }
}

void GLUI_Spinner::draw(ControlFrame& frame)
{
    const float inner = ImGui::GetStyle().ItemInnerSpacing.x;
    ImGui::PushID(this);
    ImGui::BeginGroup();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(name.c_str());
    ImGui::SameLine();
    draw_field(frame);
    ImGui::SameLine(0, inner);
    draw_arrow(frame, -1);
    ImGui::SameLine(0, inner);
    draw_arrow(frame, +1);
    ImGui::EndGroup();
    frame.record(this);
    ImGui::PopID();
}
