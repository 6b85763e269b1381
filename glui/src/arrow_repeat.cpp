// The repeat of a held spinner arrow: which arrow is down, its timer, and
// the frames in which it takes its next steps.
#include "arrow_repeat.h"

namespace glui_detail {

constexpr unsigned REPEAT_DELAY_MS = 400;   // an arrow held this long starts repeating
constexpr unsigned REPEAT_INTERVAL_MS = 80; // then steps this often

bool ArrowRepeat::seen(const GLUI_Spinner* s, int arrow_step, bool activated, bool active, bool is_hovered)
{
    if (activated) {
        spinner = s;
        step = arrow_step;
        hovered = is_hovered;
        went_down = true;
        step_due = false;
        return true;
    }
    if (active) {
        hovered = is_hovered;
        // The pointer may have left the arrow since the tick: no step then.
        const bool steps = step_due && spinner == s && step == arrow_step && hovered;
        if (spinner == s && step == arrow_step) {
            step_due = false;
        }
        return steps;
    }
    if (spinner == s && step == arrow_step) {
        let_go();
    }
    return false;
}

void ArrowRepeat::let_go()
{
    spinner = nullptr;
    step = 0;
    hovered = false;
    step_due = false;
}

void ArrowRepeat::after_frame()
{
    if (went_down) {
        went_down = false;
        arm(REPEAT_DELAY_MS);
    }
}

void ArrowRepeat::arm(unsigned ms)
{
    ++timers_pending;
    host.start_input_timer(ms, PanelTimer::arrow_repeat);
}

void ArrowRepeat::tick()
{
    // Only the latest timer carries on; one armed by an earlier press that
    // has not fired yet just runs out.
    if (--timers_pending > 0 || spinner == nullptr) {
        return;
    }
    if (hovered) {
        step_due = true;
        host.frame_needed();
    }
    // The frame may have seen the arrow let go.
    if (spinner != nullptr) {
        arm(REPEAT_INTERVAL_MS);
    }
}

} // namespace glui_detail
