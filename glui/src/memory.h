// The panel library's memory: running out of it is one line and status 1,
// where Dear ImGui and FreeType would crash or pass it off as a damaged
// font; what start-up freed goes back to the system. Internal to the library.
#pragma once

#include <cstddef>

namespace glui_detail {

// Says that `bytes` (0: unknown) could not be had for `what`, and ends the
// process with status 1 without its exit handlers, which would allocate.
[[noreturn]] void out_of_memory(const char* what, size_t bytes);

// Before the first ImGui context: Dear ImGui's allocations, which it never
// checks, end the program through out_of_memory when they fail.
void check_imgui_allocations();

// Gives the pages of freed memory back to the system, in every malloc arena:
// start-up frees more than the panel later uses again (fontconfig's
// configuration, the font check's FreeType, the GL driver's first shader
// compiles), and a program that idles beside it should not keep them
// resident. Called where such a release has just happened.
void give_back_freed_memory();

} // namespace glui_detail
