// freeglut 3.4 as Debian 12, 13 and testing build it times its timers with
// gettimeofday alone (its library imports no clock_gettime): stepped back
// 15 s, the wall clock left every timer 15 s in the future and the teapot
// still for as long. The program defines gettimeofday itself, which the
// dynamic linker then binds every library's calls to; those that come from
// freeglut's code get CLOCK_MONOTONIC, all others CLOCK_REALTIME, which is
// what the C library's own gettimeofday reads.
#include "platform/glut_clock.h"

#include <GL/glut.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/time.h>
#include <time.h>

#include <cstdint>

namespace {

struct CodeRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};

constexpr int MOST_RANGES = 8;         // freeglut's library has one or two code segments
CodeRange glut_code[MOST_RANGES] = {}; // written once, before glutInit and any thread of GL's
int glut_ranges = 0;

bool holds(const dl_phdr_info* info, std::uintptr_t address)
{
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& segment = info->dlpi_phdr[i];
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && address >= begin && address < begin + segment.p_memsz) {
            return true;
        }
    }
    return false;
}

// The code segments of the loaded object that holds `data`, an address
// of freeglut's.
int note_glut_code(dl_phdr_info* info, size_t /*size*/, void* data)
{
    if (!holds(info, reinterpret_cast<std::uintptr_t>(data))) {
        return 0;
    }
    for (int i = 0; i < info->dlpi_phnum && glut_ranges < MOST_RANGES; ++i) {
        const auto& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
            const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
            glut_code[glut_ranges++] = {begin, begin + segment.p_memsz};
        }
    }
    return 1;
}

// This and gettimeofday are left out of the trace build's log
// (scripts/trace-road): freeglut reads its clock at every turn of its loop,
// and that is no step of an event's road.
__attribute__((no_instrument_function)) bool called_from_glut(std::uintptr_t return_address)
{
    for (int i = 0; i < glut_ranges; ++i) {
        if (return_address >= glut_code[i].begin && return_address < glut_code[i].end) {
            return true;
        }
    }
    return false;
}

} // namespace

void time_glut_by_the_monotonic_clock()
{
    // Where freeglut's library lies, found by one of its functions as the
    // dynamic linker resolves it (not the program's own reference to it).
    void* glut_function = dlsym(RTLD_DEFAULT, "glutTimerFunc");
    if (glut_function != nullptr) {
        dl_iterate_phdr(note_glut_code, glut_function);
    }
}

// The C library's declaration says what a caller may pass: `tv` is never
// null, and `tz`, obsolete, is filled with zeros as glibc does.
extern "C" __attribute__((no_instrument_function)) int gettimeofday(struct timeval* tv, void* tz) noexcept
{
    const auto caller = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    timespec now{};
    clock_gettime(called_from_glut(caller) ? CLOCK_MONOTONIC : CLOCK_REALTIME, &now);
    tv->tv_sec = now.tv_sec;
    tv->tv_usec = static_cast<suseconds_t>(now.tv_nsec / 1000);
    if (tz != nullptr) {
        *static_cast<struct timezone*>(tz) = {};
    }
    return 0;
}
