// The process's standard descriptors, SIGPIPE and memory: what the program
// and the libraries under it assume of their surroundings, made true before
// start-up opens anything.
#include "platform/process_setup.h"

#include "platform/stuck_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Said with write(2) alone: no stdio buffer, no allocation, from a signal
// handler or with no memory left.
static void say_raw(const char* line, size_t length)
{
    const ssize_t ignored = write(STDERR_FILENO, line, length);
    (void)ignored; // nothing is done about a failed word on stderr
}

unsigned long memory_limit_kib()
{
    struct rlimit limit = {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return 0;
    }
    return static_cast<unsigned long>(limit.rlim_cur / 1024);
}

static char out_of_memory_line[160];
static size_t out_of_memory_length = 0;
// The signals a library's unchecked allocation ends in: a null pointer
// followed, or glibc's abort on the heap it then damaged.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGABRT};
constexpr int CRASH_KINDS = sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0];
static char crash_line[CRASH_KINDS][240];
static size_t crash_length[CRASH_KINDS] = {};

[[noreturn]] static void out_of_memory()
{
    say_raw(out_of_memory_line, out_of_memory_length);
    std::_Exit(EXIT_FAILURE); // the exit handlers would allocate again
}

// Said, then the signal's own ending: the handler is reset as it is
// entered, and the fault comes again as the instruction resumes (abort()
// raises its signal again itself).
static void on_crash(int signal_number)
{
    for (int i = 0; i < CRASH_KINDS; ++i) {
        if (CRASH_SIGNALS[i] == signal_number) {
            say_raw(crash_line[i], crash_length[i]);
        }
    }
}

static void say_before_crashes(unsigned long limit_kib)
{
    for (int i = 0; i < CRASH_KINDS; ++i) {
        const int n =
            std::snprintf(crash_line[i], sizeof crash_line[i],
                          "teapot-demo: %s with the address space limited to %lu KiB (ulimit -v): "
                          "most likely memory ran out in the GL driver, which does not check for it\n",
                          strsignal(CRASH_SIGNALS[i]), limit_kib);
        crash_length[i] = n > 0 ? std::min(static_cast<size_t>(n), sizeof crash_line[i] - 1) : 0;
        struct sigaction action = {};
        action.sa_handler = on_crash;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(CRASH_SIGNALS[i], &action, nullptr);
    }
}

// Under a memory limit Mesa's loader says in a line of its own that it
// could not map the driver (naming no memory) before freeglut gives up: it
// is quieted, unless the user asked for its words; freeglut's word is
// named as what it most likely is (window_system.cpp).
static void quiet_gl_loader()
{
    setenv("LIBGL_DEBUG", "quiet", 0);
}

void ignore_broken_pipes_and_watch_memory()
{
    signal(SIGPIPE, SIG_IGN);

    const unsigned long limit_kib = memory_limit_kib();
    const int n =
        limit_kib == 0
            ? std::snprintf(out_of_memory_line, sizeof out_of_memory_line, "teapot-demo: out of memory\n")
            : std::snprintf(out_of_memory_line, sizeof out_of_memory_line,
                            "teapot-demo: out of memory (the address space is limited to %lu KiB: "
                            "ulimit -v)\n",
                            limit_kib);
    out_of_memory_length = n > 0 ? std::min(static_cast<size_t>(n), sizeof out_of_memory_line - 1) : 0;
    std::set_new_handler(out_of_memory);
    // Without a limit a crash is a fault to be seen as it is, and the
    // sanitizers' own handlers report it.
    if (limit_kib != 0) {
        say_before_crashes(limit_kib);
        quiet_gl_loader();
        watch_for_a_stuck_driver(limit_kib);
    }
}

void own_standard_descriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free number, which is this one.
            const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
    }
}
