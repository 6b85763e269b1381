// A spinner arrow held down: the first step is the arrow's own click, the
// next ones come from a repeat timer for as long as it stays down and the
// pointer stays on it. Internal to the library.
#pragma once

#include "callback_queue.h"

#include <GL/glui.h>

namespace glui_detail {

class Panel;

class ArrowRepeat {
  public:
    explicit ArrowRepeat(const Panel& panel) : panel(panel) {}

    // Each frame, for each arrow: what ImGui says of the arrow button.
    void seen(GLUI_Spinner* spinner, int step, bool activated, bool active, bool hovered);
    void after_frame(); // arms the first repeat when an arrow went down in the frame
    void let_go();      // the button went up where the panel did not see it
    // The repeat timer fired: the held spinner takes one more step, its
    // callback queued on `callbacks`. True when the value changed.
    bool tick(CallbackQueue& callbacks);
    bool pending() const { return timers_pending > 0; }

  private:
    void arm(unsigned ms);
    const Panel& panel;
    GLUI_Spinner* spinner = nullptr; // the arrow held down, if any
    int step = 0;
    bool hovered = false;   // the arrow repeats only while the pointer is on it
    bool went_down = false; // in the latest frame: the timer is to be armed
    int timers_pending = 0; // armed and not yet fired
};

} // namespace glui_detail
