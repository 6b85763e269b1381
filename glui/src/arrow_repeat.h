// A spinner arrow held down: the first step is the arrow's own click, the
// next ones come from a repeat timer for as long as it stays down and the
// pointer stays on it. Internal to the library.
#pragma once

#include "panel_input.h"

class GLUI_Spinner; // only told apart by address here

namespace glui_detail {

// The repeat takes no step itself: each tick asks for a frame, in which the
// held arrow steps its spinner as a click does (ControlFrame::arrow).
class ArrowRepeat {
  public:
    explicit ArrowRepeat(InputHost& host) : host(host) {}

    // Each frame, for each arrow: what ImGui says of the arrow button. True
    // when the arrow takes a step in this frame: it went down, or it is held
    // on the pointer and a repeat step is due.
    bool seen(const GLUI_Spinner* spinner, int step, bool activated, bool active, bool hovered);
    void after_frame(); // arms the first repeat when an arrow went down in the frame
    void let_go();      // the button went up where the panel did not see it
    void tick();        // the repeat timer fired: a frame for the next step, if one is due
    bool pending() const { return timers_pending > 0; }

  private:
    void arm(unsigned ms);
    InputHost& host;
    const GLUI_Spinner* spinner = nullptr; // the arrow held down, if any
    int step = 0;
    bool hovered = false;   // the arrow repeats only while the pointer is on it
    bool went_down = false; // in the latest frame: the timer is to be armed
    bool step_due = false;  // a tick asked for a step in the frame it runs
    int timers_pending = 0; // armed and not yet fired
};

} // namespace glui_detail
