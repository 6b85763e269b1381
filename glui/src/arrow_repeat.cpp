// The repeat of a held spinner arrow: which arrow is down, its timer, and
// the steps it takes, whose callbacks go through the panel's one queue.
#include "arrow_repeat.h"

#include "glut_platform.h"

namespace glui_detail {

constexpr unsigned REPEAT_DELAY_MS = 400;   // an arrow held this long starts repeating
constexpr unsigned REPEAT_INTERVAL_MS = 80; // then steps this often

void ArrowRepeat::seen(GLUI_Spinner* s, int arrow_step, bool activated, bool active, bool is_hovered)
{
    if (activated) {
        spinner = s;
        step = arrow_step;
        hovered = is_hovered;
        went_down = true;
    } else if (active) {
        hovered = is_hovered;
    } else if (spinner == s && step == arrow_step) {
        let_go();
    }
}

void ArrowRepeat::let_go()
{
    spinner = nullptr;
    step = 0;
    hovered = false;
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
    start_timer(ms, &panel, PanelTimer::arrow_repeat);
}

bool ArrowRepeat::tick(CallbackQueue& callbacks)
{
    // Only the latest timer carries on; one armed by an earlier press that
    // has not fired yet just runs out.
    if (--timers_pending > 0 || spinner == nullptr) {
        return false;
    }
    bool stepped = false;
    if (hovered && spinner->store(static_cast<long long>(spinner->value) + step)) {
        spinner->show_value();
        callbacks.add(*spinner);
        stepped = true;
    }
    arm(REPEAT_INTERVAL_MS);
    return stepped;
}

} // namespace glui_detail
