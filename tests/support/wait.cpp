// Deadline-bound polling shared by every test that waits.
#include "wait.h"

#include <thread>

// Pumps, tests the condition and only then checks the clock, so even a zero deadline gets one try;
// the steady clock keeps system time changes from affecting the wait.
bool wait_until(const std::function<bool()>& cond, std::chrono::milliseconds deadline,
                const std::function<void()>& pump)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (pump) {
            pump();
        }
        if (cond()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
}
