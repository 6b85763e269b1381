// The test hooks of glui_testing.h, answered from what each panel's latest
// frame recorded.
#include "panel_window.h"

#include <GL/glui_testing.h>

namespace glui_testing {

// Returns false and leaves *out untouched if there is no panel, out is null or the lookup finds no
// rectangle.
bool control_rect(const GLUI* panel, const GLUI_Control* control, Rect* out, Part part)
{
    const glui_detail::Panel* p = glui_detail::panel_behind(panel);
    glui_detail::DrawnRect r;
    // The part goes in as a plain int, so Part's values must agree with the numbers the drawn
    // record is keyed by.
    if (p == nullptr || out == nullptr || !p->drawn().rect(control, static_cast<int>(part), &r)) {
        return false;
    }
    *out = {r.x, r.y, r.w, r.h};
    return true;
}

// The pointers are borrowed from the panel's smart pointers and do not keep a control alive;
// without a panel the list is empty.
std::vector<GLUI_Control*> controls(const GLUI* panel)
{
    const glui_detail::Panel* p = glui_detail::panel_behind(panel);
    std::vector<GLUI_Control*> all;
    if (p != nullptr) {
        for (const auto& c : p->all_controls()) {
            all.push_back(c.get());
        }
    }
    return all;
}

// A result of 0 can also mean there is no panel.
long frame_count(const GLUI* panel)
{
    const glui_detail::Panel* p = glui_detail::panel_behind(panel);
    return p != nullptr ? p->frames() : 0;
}

bool repeat_timer_pending(const GLUI* panel)
{
    const glui_detail::Panel* p = glui_detail::panel_behind(panel);
    return p != nullptr && p->drawn().repeat_pending();
}

} // namespace glui_testing
