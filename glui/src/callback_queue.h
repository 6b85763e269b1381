// The one road by which a control's callback reaches the program: queued
// by ControlFrame::notify while a frame is built (a held arrow's repeat
// step too has a frame of its own) and run once the frame is over.
// Internal to the library.
#pragma once

#include <utility>
#include <vector>

namespace glui_detail {

class CallbackQueue {
  public:
    using Callback = void (*)(int); // GLUI_Update_CB, spelt out here below the interface

    // A control's callback with its user id; a null callback queues nothing.
    void add(Callback callback, int id)
    {
        if (callback != nullptr) {
            pending.emplace_back(callback, id);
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
    std::vector<std::pair<Callback, int>> pending;
};

} // namespace glui_detail
