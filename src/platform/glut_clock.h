// freeglut's timers on a clock that a step of the wall clock leaves alone,
// so that the 100 ms tick and the panel's repeats keep their period when
// the user sets the clock or NTP steps it.
#pragma once

// Before glutInit, which reads freeglut's clock first: from here on
// freeglut's own reads of the time of day (its only clock on Debian 12,
// 13 and testing) give the monotonic clock instead; every other caller
// still gets the wall clock.
void time_glut_by_the_monotonic_clock();
