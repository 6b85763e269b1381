// The process's standard descriptors, SIGPIPE and memory: what the program
// and the libraries under it assume of their surroundings, made true before
// start-up opens anything.
#include "platform/process.h"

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

// The address-space limit in KiB, 0 when there is none.
static unsigned long memory_limit_kib()
{
    struct rlimit limit = {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return 0;
    }
    return static_cast<unsigned long>(limit.rlim_cur / 1024);
}

static char out_of_memory_line[160];
static size_t out_of_memory_length = 0;
static char crash_line[2][240]; // for SIGSEGV, SIGBUS
static size_t crash_length[2] = {0, 0};

[[noreturn]] static void out_of_memory()
{
    say_raw(out_of_memory_line, out_of_memory_length);
    std::_Exit(EXIT_FAILURE); // the exit handlers would allocate again
}

// Said, then the signal's own ending: the handler is reset as it is
// entered, and the faulting instruction faults again as it resumes.
static void on_crash(int signal_number)
{
    const int which = signal_number == SIGSEGV ? 0 : 1;
    say_raw(crash_line[which], crash_length[which]);
}

static void say_before_crashes(unsigned long limit_kib)
{
    const int signals[2] = {SIGSEGV, SIGBUS};
    for (int i = 0; i < 2; ++i) {
        const int n =
            std::snprintf(crash_line[i], sizeof crash_line[i],
                          "teapot-demo: %s with the address space limited to %lu KiB (ulimit -v): "
                          "most likely memory ran out in the GL driver, which does not check for it\n",
                          strsignal(signals[i]), limit_kib);
        crash_length[i] = n > 0 ? std::min(static_cast<size_t>(n), sizeof crash_line[i] - 1) : 0;
        struct sigaction action = {};
        action.sa_handler = on_crash;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signals[i], &action, nullptr);
    }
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
