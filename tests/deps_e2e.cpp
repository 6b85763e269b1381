// scripts/install-deps as a user meets it: which packages each set names (the
// test bench stays off a desktop), and a user without root who lacks one,
// who is told what is missing and what to run as root instead of failing.
#include "shell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* MISSING = "teapot-demo-no-such-package";

const std::string SCRIPT = std::string(DEMO_SOURCE_DIR) + "/scripts/install-deps";

std::set<std::string> listed(const std::string& environment, const std::string& set)
{
    const ShellResult r = run_shell("env " + environment + " " + shell_quote(SCRIPT) + " " + set + " --list");
    EXPECT_EQ(r.status, 0) << r.output;
    std::set<std::string> names;
    std::istringstream in(r.output);
    std::string name;
    while (in >> name) {
        names.insert(name);
    }
    return names;
}

// A user with no rights at all: as root, the tests become nobody; anyone else
// is such a user already.
std::string unprivileged()
{
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

// The script copied where nobody may read it (the source tree may sit in
// root's home), with a PATH of the few tools it uses and, when given, a
// stand-in for sudo.
class InstallDepsWithoutRoot : public testing::Test {
  protected:
    void SetUp() override
    {
        // A chroot whose top directory only root may enter (one made with
        // mktemp -d) lets nobody load even libc; a real system's does.
        const ShellResult can_run = run_shell(unprivileged() + "/bin/true");
        if (can_run.status != 0) {
            GTEST_SKIP() << "an unprivileged user cannot run programs here: " << can_run.output;
        }
        fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
        fs::copy_file(SCRIPT, script);
        fs::create_directory(bin);
        for (const char* tool : {"bash", "dpkg-query", "grep", "sort", "id"}) {
            const ShellResult where = run_shell(std::string("command -v ") + tool);
            ASSERT_EQ(where.status, 0) << tool << " not found";
            fs::create_symlink(where.output.substr(0, where.output.find('\n')), bin / tool);
        }
    }

    // sudo as a user meets it without a password cached: it asks, and with no
    // terminal to ask on it refuses. It says what it was asked to run.
    void add_sudo_that_asks_for_a_password()
    {
        std::ofstream(bin / "sudo") << "#!/bin/sh\necho \"sudo was asked: $*\" >&2\n"
                                       "echo 'sudo: a password is required' >&2\nexit 1\n";
        fs::permissions(bin / "sudo", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    }

    ShellResult run(const std::string& extra, const std::string& set)
    {
        return run_shell(unprivileged() + "env -i PATH=" + shell_quote(bin.string()) +
                         " DEMO_EXTRA_PACKAGES=" + shell_quote(extra) + " " + shell_quote(script.string()) +
                         " " + set + " </dev/null");
    }

    ScratchDir scratch{"deps-e2e"};
    fs::path script = scratch.path() / "install-deps";
    fs::path bin = scratch.path() / "bin";
};

} // namespace

TEST(InstallDeps, RunningTheDemoInstallsNoTestBench)
{
    const std::set<std::string> desktop = listed("DISPLAY=:0", "run");
    const std::set<std::string> headless = listed("-u DISPLAY -u WAYLAND_DISPLAY", "run");
    const std::set<std::string> testing = listed("DISPLAY=:0", "test");
    for (const char* name : {"libglut-dev", "libimgui-dev", "cmake"}) {
        EXPECT_EQ(desktop.count(name), 1U) << name << " is needed to build the demo";
        EXPECT_EQ(testing.count(name), 1U) << name;
    }
    for (const char* name : {"openbox", "xfwm4", "dbus-daemon", "libgtest-dev", "libbenchmark-dev",
                             "clang-format", "clang-tidy", "lintian"}) {
        EXPECT_EQ(desktop.count(name), 0U) << name << " is only for the tests";
        EXPECT_EQ(headless.count(name), 0U) << name << " is only for the tests";
        EXPECT_EQ(testing.count(name), 1U) << name << " is needed by the tests";
    }
    // The pictures taken where there is no display need a private server
    // and ImageMagick; a desktop has a display of its own.
    for (const char* name : {"xvfb", "xdotool", "imagemagick"}) {
        EXPECT_EQ(desktop.count(name), 0U) << name;
        EXPECT_EQ(headless.count(name), 1U) << name;
    }
    for (const auto& name : desktop) {
        EXPECT_EQ(testing.count(name), 1U) << name << " is in the run set but not the test set";
    }
}

TEST_F(InstallDepsWithoutRoot, NothingMissingNeedsNoRoot)
{
    for (const char* set : {"run", "test"}) {
        SCOPED_TRACE(set);
        const ShellResult r = run("", set);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, "");
    }
}

TEST_F(InstallDepsWithoutRoot, NamesWhatIsMissingAndTheCommandToRunAsRoot)
{
    for (const bool with_sudo : {false, true}) {
        SCOPED_TRACE(with_sudo ? "sudo that asks for a password" : "no sudo");
        if (with_sudo) {
            add_sudo_that_asks_for_a_password();
        }
        const ShellResult r = run(MISSING, "run");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(std::string("missing: ") + MISSING), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(std::string("apt-get update && apt-get install -y --no-install-recommends ") +
                                MISSING),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("command not found"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Installing"), std::string::npos) << r.output;
        // sudo may be asked whether it works without a password, nothing more.
        EXPECT_EQ(r.output.find("sudo was asked: apt-get"), std::string::npos) << r.output;
    }
}
