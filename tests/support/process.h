// The built demo as a child process: started with arguments, observed while
// it runs, and waited for with a deadline.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
  public:
    // Starts `program` (a path, or a name looked up on PATH) with `args` in
    // the test's environment (its DISPLAY); its standard error goes to the
    // file `stderr_path` when one is named. Throws when it cannot be started.
    explicit ChildProcess(const std::string& program, const std::vector<std::string>& args = {},
                          const std::string& stderr_path = {});
    ~ChildProcess(); // kills the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return child; }
    bool running();

    // The raw wait status once the child has ended, or nothing at the deadline.
    std::optional<int> wait_exit(std::chrono::milliseconds deadline);

    long resident_kib(); // VmRSS from /proc, 0 once ended

  private:
    pid_t child = -1;
    std::optional<int> status;
};

// Exit code for a normal exit, or -signal when a signal ended it.
int exit_code(int wait_status);

// A kB figure of /proc/PID/status such as "VmRSS" or "VmHWM"; 0 when the
// process or the field is gone.
long status_kib(pid_t pid, const std::string& field);
