// popen-based command runner and mkdtemp-based scratch directories for tests
// that drive command-line tools.
#include "shell.h"

#include "process.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

// Runs a shell command to its end and returns its exit code with all it printed, so a failing
// command shows in the status while a failing popen throws. Around that it offers quoting for
// words placed in a command, splitting of output into lines, and a temporary directory tied to an
// object's lifetime.
ShellResult run_shell(const std::string& command)
{
    ShellResult result;
    // Standard error joins standard output, so a failure explains itself.
    const std::string whole = "{ " + command + "\n} 2>&1";
    FILE* pipe = popen(whole.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("popen failed: " + command);
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    // Read to the end before pclose, or a command still printing could die of SIGPIPE.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), n);
    }
    result.status = exit_code(pclose(pipe));
    return result;
}

std::string shell_quote(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quote closes, adds \' and
            // reopens: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

ScratchDir::ScratchDir(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable, terminated buffer.
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    dir = name.data();
}

ScratchDir::~ScratchDir()
{
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
