// What the process makes sure of before it opens anything: its standard
// descriptors its own, writes to a reader that went away harmless, and a
// word when memory runs out instead of a crash without one.
#pragma once

// First of all: SIGPIPE ignored, so a write to a pipe whose reader has gone
// fails (and is let go) instead of ending the program; running out of memory
// in the program's own allocations ends it with one line and status 1; and
// under a memory limit (ulimit -v), a crash in a library that does not
// check its allocations (Mesa's GL driver) is preceded by one line that says
// why it most likely came, as is a GL driver stuck for 10 s (status 1,
// stuck_driver.h).
void ignore_broken_pipes_and_watch_memory();

// The address-space limit (ulimit -v) in KiB, 0 when there is none.
unsigned long memory_limit_kib();

// After the command line is read, before anything is opened: each of the
// standard descriptors 0, 1 and 2 that is closed is opened on /dev/null, so
// that no connection or file takes its number (the X connection on 2 would
// have every warning written into the X protocol). --help and --version,
// which open nothing, answer before it, so that a closed standard output
// is still reported as one.
void own_standard_descriptors();
