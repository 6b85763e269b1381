// Running command-line tools from tests (cpack, dpkg, ImageMagick, the
// project's scripts) and a scratch directory that cleans up after itself.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ShellResult {
    int status = -1;    // exit code, or -signal (see exit_code in process.h)
    std::string output; // standard output and standard error together
};

// Runs `command` with /bin/sh -c and collects what it prints.
ShellResult run_shell(const std::string& command);

// Quotes `text` as one word for /bin/sh.
std::string shell_quote(const std::string& text);

// What a tool printed, line by line, without the newlines.
std::vector<std::string> lines_of(const std::string& text);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix = "demo-test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return dir; }

  private:
    std::filesystem::path dir;
};
