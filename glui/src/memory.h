// Running out of memory in the panel library: one line and status 1, where
// Dear ImGui and FreeType would crash or pass it off as a damaged font.
// Internal to the library.
#pragma once

#include <cstddef>

namespace glui_detail {

// Says that `bytes` (0: unknown) could not be had for `what`, and ends the
// process with status 1 without its exit handlers, which would allocate.
[[noreturn]] void out_of_memory(const char* what, size_t bytes);

// Before the first ImGui context: Dear ImGui's allocations, which it never
// checks, end the program through out_of_memory when they fail.
void check_imgui_allocations();

} // namespace glui_detail
