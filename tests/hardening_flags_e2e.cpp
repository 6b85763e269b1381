// The release build takes every hardening flag that this Debian release's
// dpkg-buildflags gives (stack-clash and control-flow protection where it adds
// them), read off the configured build: hardening-check cannot see them all.
#include "shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Splits on runs of whitespace, so empty text gives an empty list and no blank flag ever reaches
// the checks below. Quotes are not interpreted.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

// What cmake/hardening.cmake asks for: dpkg-buildflags, run in the source
// tree, less the optimisation and debug flags the build type sets itself.
std::vector<std::string> buildflags(const std::string& kind)
{
    // The kind goes in twice: CXXFLAGS gives DEB_CXXFLAGS_MAINT_STRIP and --get CXXFLAGS, so the
    // strip applies to the very list that is asked for.
    const ShellResult r =
        run_shell("cd " + shell_quote(DEMO_SOURCE_DIR) + " && DEB_BUILD_MAINT_OPTIONS=hardening=+all " +
                  "DEB_" + kind + "_MAINT_STRIP='-g -O2' dpkg-buildflags --get " + kind);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(r.status, 0) << r.output;
    return words(r.output);
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares whole words: a plain substring search would find -Wformat inside -Wformat-security and
// pass without the flag itself.
bool has_word(const std::string& line, const std::string& word)
{
    const std::vector<std::string> all = words(line);
    return std::find(all.begin(), all.end(), word) != all.end();
}

} // namespace

TEST(ReleaseBuild, CompilesAndLinksWithEveryHardeningFlagOfThisRelease)
{
    const ScratchDir scratch("hardening-flags");
    const fs::path build = scratch.path() / "release";
    // Configuring is enough, nothing is built: CMake writes both files read below while
    // generating, and link.txt comes from the Makefile generator.
    const ShellResult configured =
        run_shell("cmake -S " + shell_quote(DEMO_SOURCE_DIR) + " --preset release -B " +
                  shell_quote(build.string()) + " -G 'Unix Makefiles'");
    ASSERT_EQ(configured.status, 0) << configured.output;

    std::vector<std::string> compile_flags = buildflags("CPPFLAGS");
    for (const auto& flag : buildflags("CXXFLAGS")) {
        compile_flags.push_back(flag);
    }
    ASSERT_TRUE(std::find(compile_flags.begin(), compile_flags.end(), "-fstack-protector-strong") !=
                compile_flags.end())
        << "dpkg-buildflags gives no stack protector: not the Debian it should be";
    std::istringstream commands(contents(build / "compile_commands.json"));
    std::string line;
    int compiled = 0;
    while (std::getline(commands, line)) {
        // Each entry spans several lines, and only its command line carries flags.
        if (line.find("\"command\":") == std::string::npos) {
            continue;
        }
        ++compiled;
        for (const auto& flag : compile_flags) {
            EXPECT_TRUE(has_word(line, flag)) << flag << " is not in\n" << line;
        }
    }
    // A missing or empty file reads as "" and would skip the loop above, so the count keeps the
    // test from passing without checking anything.
    EXPECT_GT(compiled, 10) << "the compile commands of the program and its panel library";

    const std::string link = contents(build / "CMakeFiles/teapot-demo.dir/link.txt");
    ASSERT_NE(link, "");
    for (const auto& flag : buildflags("LDFLAGS")) {
        EXPECT_TRUE(has_word(link, flag)) << flag << " is not in the program's link command\n" << link;
    }
}
