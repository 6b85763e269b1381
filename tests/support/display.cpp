// Starts a private Xvfb with -displayfd, so the server picks a free display
// number itself and tells it once it is ready to take connections.
#include "display.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t server_pid = 0;
pid_t owner_pid = 0; // the process that started the server
std::string display_name;

void stop_server()
{
    // A forked child (a death test, a failed exec) must not stop its
    // parent's server on its way out.
    if (server_pid > 0 && getpid() == owner_pid) {
        kill(server_pid, SIGTERM);
        waitpid(server_pid, nullptr, 0);
        server_pid = 0;
    }
}

} // namespace

pid_t start_xvfb(std::string& name, bool indirect_glx)
{
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The server goes with the test process even when that ends without
        // its exit handlers (_exit, a signal, a crash).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(1);
        }
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // Quiet the server's log and keep it off the test's output, whose
        // readers would otherwise wait for the server to end; errors still
        // end the test via the pipe.
        const int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) {
            dup2(null_fd, STDOUT_FILENO);
            dup2(null_fd, STDERR_FILENO);
            close(null_fd);
        }
        // +iglx allows indirect GLX, which -indirect asks for: only when
        // asked, since Mesa falls back to it when its own driver fails.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", indirect_glx ? "+iglx" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        throw std::runtime_error("Xvfb did not start");
    }
    name = ":" + number;
    return pid;
}

std::string use_private_display()
{
    if (!display_name.empty()) {
        return display_name;
    }
    owner_pid = getpid();
    std::string name;
    server_pid = start_xvfb(name);
    std::atexit(stop_server);
    display_name = name;
    setenv("DISPLAY", display_name.c_str(), 1);
    // Mesa's software rasteriser is what every machine has; make it explicit.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return display_name;
}

void ExtraDisplay::kill_now()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

DisplayIs::DisplayIs(const std::string& name)
{
    const char* now = std::getenv("DISPLAY");
    saved = now != nullptr ? now : "";
    setenv("DISPLAY", name.c_str(), 1);
}

DisplayIs::~DisplayIs()
{
    setenv("DISPLAY", saved.c_str(), 1);
}
