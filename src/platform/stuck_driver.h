// Under a memory limit (ulimit -v), llvmpipe can wait for ever on a thread
// it could not start: a watchdog says so in one line and ends the program,
// and tells that apart from a healthy program that is only kept waiting.
#pragma once

// At start-up, under a memory limit of `limit_kib`: a watchdog thread looks
// once a second. Ten looks in a row that find GLUT's loop without a beat
// and the main thread waiting on a lock (a futex: where a driver's wait on
// its own threads sits) end the program with status 1 and one line. The
// looks are counted, not the time: a stopped process (Ctrl+Z) looks once
// when it goes on; a step of the wall clock moves nothing; and a main
// thread kept waiting by X (a stopped or grabbed server, a silent display)
// waits in poll, not on a lock.
void watch_for_a_stuck_driver(unsigned long limit_kib);

// After glutInit: GLUT's loop gives the watchdog a beat every second.
void feed_watchdog_from_the_loop();
