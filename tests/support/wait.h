// Waiting with a deadline for something to become true, never a fixed sleep.
#pragma once

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

// Polls `cond` (calling `pump` before each poll, e.g. to run GLUT's event
// loop once) until it holds or `deadline` has passed. Returns the last result.
bool wait_until(const std::function<bool()>& cond, std::chrono::milliseconds deadline = 10s,
                const std::function<void()>& pump = {});
