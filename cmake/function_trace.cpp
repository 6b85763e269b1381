// The trace build's log of the functions the program enters (DEMO_TRACE):
// "DEPTH ADDRESS" a line, the address relative to the executable, to the file
// DEMO_TRACE_FILE names. scripts/trace-road reads it back into source files.
#include <dlfcn.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

FILE* log_file = nullptr;
std::uintptr_t base = 0;
int depth = 0;
// SIGUSR1 asks for a "mark" line at the next function entered, so a script
// can tell the calls of its own action from the rest.
volatile std::sig_atomic_t mark_wanted = 0;

void want_mark(int /*signal*/)
{
    mark_wanted = 1;
}

__attribute__((constructor)) void open_log()
{
    const char* name = std::getenv("DEMO_TRACE_FILE");
    if (name == nullptr || *name == '\0') {
        return;
    }
    log_file = std::fopen(name, "w");
    Dl_info info{};
    // The executable's load address, from a function linked into it: a
    // position-independent program's addresses are read back against it.
    if (dladdr(reinterpret_cast<void*>(&want_mark), &info) != 0) {
        base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    std::signal(SIGUSR1, want_mark);
}

} // namespace

extern "C" {

// The names GCC calls for -finstrument-functions.
void __cyg_profile_func_enter(void* function, void* /*call_site*/) // NOLINT(bugprone-reserved-identifier)
{
    ++depth;
    if (log_file == nullptr) {
        return;
    }
    if (mark_wanted != 0) {
        mark_wanted = 0;
        std::fputs("mark\n", log_file);
        std::fflush(log_file);
    }
    std::fprintf(log_file, "%d %jx\n", depth,
                 static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(function) - base));
}

void __cyg_profile_func_exit(void* /*function*/, void* /*call_site*/) // NOLINT(bugprone-reserved-identifier)
{
    --depth;
}
}
