// Dear ImGui's allocator with a check, and the one way the library ends
// when memory runs out.
#include "memory.h"

#include "message.h"

#include <imgui.h>

#include <cstdlib>
#include <malloc.h>

namespace glui_detail {

void out_of_memory(const char* what, size_t bytes)
{
    if (bytes != 0) {
        say("out of memory: %zu bytes for %s could not be had", bytes, what);
    } else {
        say("out of memory in %s", what);
    }
    std::_Exit(EXIT_FAILURE);
}

// Both are left out of the trace build's log (scripts/trace-road): Dear
// ImGui allocates as often as its release likes, and that is no step of an
// event's road.
__attribute__((no_instrument_function)) static void* checked_alloc(size_t size, void* /*user_data*/)
{
    void* p = std::malloc(size);
    if (p == nullptr && size != 0) {
        out_of_memory("Dear ImGui", size);
    }
    return p;
}

__attribute__((no_instrument_function)) static void plain_free(void* p, void* /*user_data*/)
{
    std::free(p);
}

void check_imgui_allocations()
{
    ImGui::SetAllocatorFunctions(checked_alloc, plain_free, nullptr);
}

void give_back_freed_memory()
{
    malloc_trim(0);
}

} // namespace glui_detail
