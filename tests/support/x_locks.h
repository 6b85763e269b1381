// The keyboard's locks (Num Lock, Caps Lock, Scroll Lock) turned on or off
// for end-to-end tests, each by a real press of its key through XTest, and
// read back from XKB's state before the test goes on.
#pragma once

#include "x11.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

// Lock keys, as bits of a set.
constexpr unsigned NUM_LOCK = 1;
constexpr unsigned CAPS_LOCK = 2;
constexpr unsigned SCROLL_LOCK = 4;

// "Num Lock + Caps Lock", or "no lock".
std::string lock_names(unsigned locks);

// Exactly the locks in `locks` on, the others off: a lock key is pressed
// where XKB says its lock is otherwise. Scroll Lock first gets a modifier of
// its own where the keymap gives it none (Xvfb's gives none), as
// `xmodmap -e "add mod3 = Scroll_Lock"` does, so that it locks like the
// others. Fails, naming the lock, when XKB's locked modifiers do not follow
// within `deadline`.
testing::AssertionResult set_locks(XConnection& x, unsigned locks, std::chrono::milliseconds deadline);
