// The animation timer: every 100 ms it slides the teapot along its cosine
// path and asks for a redraw while the animation runs.
#pragma once

constexpr unsigned TIMER_INTERVAL_MS = 100; // one tick of the animation

void timer(int value); // GLUT timer callback; re-arms itself every tick
