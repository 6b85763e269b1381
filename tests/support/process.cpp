// posix_spawnp of the program under test and deadline-bound waiting for it.
#include "process.h"

#include "wait.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& stderr_path)
{
    // The pointers borrow the strings of program and args, which outlive the spawn call. The casts
    // only satisfy its signature, and the list must end in a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stderr_path.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // The error comes back as the return value, not through errno, so that value is what the
    // message is made from.
    const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        child = -1;
        status = 0;
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    }
}

ChildProcess::~ChildProcess()
{
    // running() also reaps a child that has already ended, so only a live one is killed; the
    // blocking wait then leaves no zombie.
    if (running()) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

bool ChildProcess::running()
{
    // Once the child is reaped its pid may belong to another process, so the stored status answers
    // from then on.
    if (status) {
        return false;
    }
    int s = 0;
    if (waitpid(child, &s, WNOHANG) == child) {
        status = s;
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::wait_exit(std::chrono::milliseconds deadline)
{
    // The polling itself stores the status through running(), so the optional is still empty if
    // the deadline passes first.
    wait_until([&] { return !running(); }, deadline);
    return status;
}

long ChildProcess::resident_kib()
{
    return status_kib(child, "VmRSS");
}

int exit_code(int wait_status)
{
    // Exit code 3 gives 3, death by SIGKILL gives -9, and a status that is neither gives -1000,
    // outside the range of both.
    if (WIFEXITED(wait_status)) {
        return WEXITSTATUS(wait_status);
    }
    return WIFSIGNALED(wait_status) ? -WTERMSIG(wait_status) : -1000;
}

long status_kib(pid_t pid, const std::string& field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        // Matches only at the start of the line, with the colon, so a longer field name cannot
        // match. From "VmRSS:   5120 kB" stol skips the blanks and stops at the unit, giving 5120.
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}
