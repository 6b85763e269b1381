// Dear ImGui's allocator with a check, and the one way the library ends
// when memory runs out.
#include "memory.h"

#include "message.h"

#include <imgui.h>

#include <cstdlib>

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

static void* checked_alloc(size_t size, void* /*user_data*/)
{
    void* p = std::malloc(size);
    if (p == nullptr && size != 0) {
        out_of_memory("Dear ImGui", size);
    }
    return p;
}

static void plain_free(void* p, void* /*user_data*/)
{
    std::free(p);
}

void check_imgui_allocations()
{
    ImGui::SetAllocatorFunctions(checked_alloc, plain_free, nullptr);
}

} // namespace glui_detail
