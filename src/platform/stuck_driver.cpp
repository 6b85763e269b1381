// The stuck-driver watchdog: a thread of its own, started before anything
// else, that counts its looks at the main thread instead of the time, so
// that nothing but a main thread stuck on a lock for ten running seconds
// ends the program.
#include "platform/stuck_driver.h"

#include <GL/glut.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int STUCK_LOOKS = 10;            // looks in a row, one a second
constexpr unsigned FEED_MS = 1000;         // how often GLUT's loop beats
constexpr size_t WATCHDOG_STACK = 1 << 16; // little of a limited address space

std::atomic<unsigned> loop_beats{0};
char stuck_line[240];
size_t stuck_length = 0;
pid_t main_thread = 0; // the process's first thread, GLUT's

// The system call the main thread waits in, from the kernel's own record
// of it; -1 while it runs or when the record cannot be read.
long main_thread_syscall()
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", static_cast<int>(main_thread));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    char text[32] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0 || text[0] < '0' || text[0] > '9') {
        return -1; // "running", or nothing said
    }
    return std::strtol(text, nullptr, 10);
}

bool main_thread_waits_on_a_lock()
{
    const long call = main_thread_syscall();
#ifdef SYS_futex_waitv
    if (call == SYS_futex_waitv) {
        return true;
    }
#endif
    return call == SYS_futex;
}

void* watch(void* /*unused*/)
{
    unsigned last_beats = loop_beats.load();
    int stuck_looks = 0;
    for (;;) {
        // Relative sleeps on the monotonic clock: a stopped process wakes
        // once when it goes on, however long it was stopped.
        const timespec one_second = {1, 0};
        if (clock_nanosleep(CLOCK_MONOTONIC, 0, &one_second, nullptr) != 0) {
            continue; // interrupted: look a second later
        }
        const unsigned beats = loop_beats.load();
        if (beats != last_beats || !main_thread_waits_on_a_lock()) {
            stuck_looks = 0;
        } else if (++stuck_looks >= STUCK_LOOKS) {
            const ssize_t ignored = write(STDERR_FILENO, stuck_line, stuck_length);
            (void)ignored; // nothing is done about a failed word on stderr
            _exit(EXIT_FAILURE);
        }
        last_beats = beats;
    }
    return nullptr;
}

void feed_watchdog(int /*value*/)
{
    loop_beats.fetch_add(1);
    glutTimerFunc(FEED_MS, feed_watchdog, 0);
}

} // namespace

void watch_for_a_stuck_driver(unsigned long limit_kib)
{
    const int n =
        std::snprintf(stuck_line, sizeof stuck_line,
                      "teapot-demo: no answer from the GL driver for %d s with the address space limited "
                      "to %lu KiB (ulimit -v): most likely memory ran out in it\n",
                      STUCK_LOOKS, limit_kib);
    stuck_length = n > 0 ? std::min(static_cast<size_t>(n), sizeof stuck_line - 1) : 0;
    main_thread = getpid();
    // Started now, while memory is still there; start-up itself is watched
    // too. Without the thread there is no watchdog, and nothing to say.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, WATCHDOG_STACK);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, watch, nullptr) != 0) {
        stuck_length = 0;
    }
    pthread_attr_destroy(&attributes);
}

void feed_watchdog_from_the_loop()
{
    if (stuck_length != 0) {
        glutTimerFunc(FEED_MS, feed_watchdog, 0);
    }
}
