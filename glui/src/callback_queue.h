// The one road by which a control's callback reaches the program: queued
// by ControlFrame::notify while a frame is built (a held arrow's repeat
// step too has a frame of its own) and run once the frame is over.
// Internal to the library.
#pragma once

#include <GL/glui.h>

#include <utility>
#include <vector>

namespace glui_detail {

class CallbackQueue {
  public:
    // The control's callback, with its user id, if it has one.
    void add(const GLUI_Control& control)
    {
        if (control.callback != nullptr) {
            pending.emplace_back(control.callback, control.user_id);
        }
    }
    // Runs and empties the queue. A callback may switch GLUT's window, quit,
    // or change the panel's controls, none of which a frame survives, so the
    // caller's frame is over by now.
    void run()
    {
        auto now = std::move(pending);
        pending.clear();
        for (auto& [cb, id] : now) {
            cb(id);
        }
    }

  private:
    std::vector<std::pair<GLUI_Update_CB, int>> pending;
};

} // namespace glui_detail
