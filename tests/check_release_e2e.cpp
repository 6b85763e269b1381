// scripts/check-release as a user meets it: refused without root or without
// debootstrap, the mirror taken from the machine's apt sources or none, and,
// on a tiny stand-in for a release's cached root, the command's status handed
// back and the root's mounts undone on every way out.
#include "process.h"
#include "shell.h"
#include "wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string SCRIPT = std::string(DEMO_SOURCE_DIR) + "/scripts/check-release";
// A suite name no Debian release has, so no real cached root is touched.
constexpr const char* SUITE = "teapot-test";

// The mount points under `dir`, one a line.
std::string mounts_under(const fs::path& dir)
{
    return run_shell("findmnt -rn -o TARGET | awk -v d=" + shell_quote(dir.string()) +
                     " 'index($0, d \"/\") == 1'")
        .output;
}

// The run roots the script has left in `dir`.
std::vector<fs::path> run_roots(const fs::path& dir)
{
    std::vector<fs::path> roots;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(std::string("run-") + SUITE, 0) == 0) {
            roots.push_back(entry.path());
        }
    }
    return roots;
}

// How many processes run with `root` as their root directory, also once
// the directory is deleted.
int processes_in(const fs::path& root)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        const std::string seen = fs::read_symlink(entry.path() / "root", error).string();
        count += !error && (seen == root.string() || seen == root.string() + " (deleted)") ? 1 : 0;
    }
    return count;
}

} // namespace

// The refusals need nothing of the machine, and say one line why.
TEST(CheckRelease, RefusesWithStatus2WithoutRoot)
{
    const std::string nobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    if (run_shell(nobody + "/bin/true").status != 0) {
        GTEST_SKIP() << "an unprivileged user cannot run programs here";
    }
    // A copy nobody may read: the tree may sit in root's home.
    const ScratchDir scratch("check-release");
    fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(scratch.path() / "scripts");
    fs::copy_file(SCRIPT, scratch.path() / "scripts/check-release");
    const ShellResult r = run_shell(
        nobody + shell_quote((scratch.path() / "scripts/check-release").string()) + " trixie </dev/null");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(r.output, "check-release: run it as root (it builds a Debian root with debootstrap and chroots "
                        "into it)\n");
}

// As root, debootstrap is what builds a release's root: when it is missing
// and scripts/install-deps cannot bring it (apt-get fails here), it says so.
TEST(CheckRelease, RefusesWithStatus2WithoutDebootstrap)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    const ScratchDir scratch("check-release");
    const fs::path bin = scratch.path() / "bin";
    fs::create_directory(bin);
    for (const char* tool :
         {"bash", "dirname", "id", "git", "mkdir", "date", "flock", "dpkg-query", "grep", "sort", "rm"}) {
        const ShellResult where = run_shell(std::string("command -v ") + tool);
        ASSERT_EQ(where.status, 0) << tool << " not found";
        fs::create_symlink(where.output.substr(0, where.output.find('\n')), bin / tool);
    }
    std::ofstream(bin / "apt-get") << "#!/bin/sh\necho 'E: no network here' >&2\nexit 100\n";
    fs::permissions(bin / "apt-get", fs::perms::owner_all);
    const ShellResult r = run_shell("env -i PATH=" + shell_quote(bin.string()) +
                                    " CHECK_RELEASE_DIR=" + shell_quote((scratch.path() / "cache").string()) +
                                    " " + SCRIPT + " " + SUITE + " </dev/null");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("check-release: debootstrap is missing and could not be installed"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("command not found"), std::string::npos) << r.output;
}

namespace {

using Files = std::vector<std::pair<std::string, std::string>>; // file name, text

// A machine's apt sources, as check-release finds its mirror in them.
struct AptSources {
    const char* name;
    const char* sources_list;   // the one-line format
    const char* debian_sources; // deb822, sources.list.d/debian.sources
    const char* mirror;         // the mirror debootstrap is given, "" for none
    Files fetched;              // apt's lists of the sources it has fetched
};

// What apt keeps of a source it has fetched: its Release file and a Packages
// list, named as apt names them in its lists directory.
Files fetched_source(const std::string& host, const std::string& suite, const std::string& origin_and_label)
{
    const std::string stem = host + "_debian_dists_" + suite;
    return {{stem + "_Release", "Origin: " + origin_and_label + "\nLabel: " + origin_and_label +
                                    "\nCodename: " + suite + "\nArchitectures: amd64\nComponents: main\n"},
            {stem + "_main_binary-amd64_Packages", ""}};
}

Files joined(Files a, const Files& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const AptSources APT_SOURCES[] = {
    {"none", "", "", "", {}},
    {"only security, source, disabled and commented-out entries",
     "deb http://security.example/debian-security trixie-security main\n"
     "# deb http://commented.example/debian trixie main\n",
     "Types: deb\nURIs: http://disabled.example/debian\nSuites: trixie\nComponents: main\nEnabled: no\n\n"
     "Types: deb-src\nURIs: http://source.example/debian\nSuites: trixie\nComponents: main\n",
     "",
     {}},
    {"one-line, with options",
     "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://one-line.example/debian/ trixie "
     "main\n",
     "",
     "http://one-line.example/debian",
     {}},
    {"deb822, after its security entry",
     "",
     "Types: deb\nURIs: http://security.example/debian-security\nSuites: trixie-security\nComponents: "
     "main\n\n"
     "Types: deb deb-src\nURIs: http://deb822.example/debian\nSuites: trixie trixie-updates\nComponents: "
     "main\n",
     "http://deb822.example/debian",
     {}},
    {"fetched: Debian's archive, after another one not yet fetched and Debian's backports",
     "deb http://elsewhere.example/apt stable main\n"
     "deb http://backports.example/debian trixie-backports main\n"
     "deb http://archive.example/debian trixie main\n",
     "", "http://archive.example/debian",
     joined(fetched_source("backports.example", "trixie-backports", "Debian Backports"),
            fetched_source("archive.example", "trixie", "Debian"))},
};

} // namespace

// The mirror a suite's root is built from is the one the machine's own apt
// sources name, in either format (apt reads other sources when APT_CONFIG
// says so); with none, one line says so and the status is 2. debootstrap is
// a stand-in that notes its arguments and fails, so nothing is fetched.
TEST(CheckRelease, BuildsFromTheMirrorTheAptSourcesNameOrSaysThereIsNone)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    if (run_shell("git -C " + shell_quote(DEMO_SOURCE_DIR) + " rev-parse HEAD").status != 0) {
        GTEST_SKIP() << "the source tree is not a git checkout";
    }
    for (const AptSources& sources : APT_SOURCES) {
        SCOPED_TRACE(sources.name);
        const ScratchDir scratch("check-release");
        const fs::path apt = scratch.path() / "apt";
        fs::create_directories(apt / "sources.list.d");
        fs::create_directories(apt / "lists/partial");
        std::ofstream(apt / "sources.list") << sources.sources_list;
        if (*sources.debian_sources != '\0') {
            std::ofstream(apt / "sources.list.d/debian.sources") << sources.debian_sources;
        }
        for (const auto& [name, text] : sources.fetched) {
            std::ofstream(apt / "lists" / name) << text;
        }
        std::ofstream(apt / "apt.conf")
            << "Dir::Etc::sourcelist \"" << (apt / "sources.list").string() << "\";\nDir::Etc::sourceparts \""
            << (apt / "sources.list.d").string() << "\";\nDir::State::lists \"" << (apt / "lists").string()
            << "\";\n";
        const fs::path bin = scratch.path() / "bin";
        fs::create_directory(bin);
        const fs::path arguments = scratch.path() / "debootstrap-arguments";
        std::ofstream(bin / "debootstrap")
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" >" << shell_quote(arguments.string()) << "\nexit 1\n";
        fs::permissions(bin / "debootstrap", fs::perms::owner_all);

        const ShellResult r =
            run_shell("PATH=" + shell_quote(bin.string()) +
                      ":\"$PATH\" APT_CONFIG=" + shell_quote((apt / "apt.conf").string()) +
                      " CHECK_RELEASE_DIR=" + shell_quote((scratch.path() / "cache").string()) + " " +
                      SCRIPT + " " + SUITE + " </dev/null");
        EXPECT_EQ(r.status, 2) << r.output;
        if (*sources.mirror == '\0') {
            EXPECT_EQ(r.output, std::string("check-release: no Debian mirror in this machine's apt sources "
                                            "(apt-get indextargets lists none) to build the ") +
                                    SUITE + " root from\n");
            EXPECT_FALSE(fs::exists(arguments)) << "debootstrap ran";
            continue;
        }
        std::ifstream in(arguments);
        std::vector<std::string> given;
        for (std::string line; std::getline(in, line);) {
            given.push_back(line);
        }
        // --variant=minbase --include=... SUITE TARGET MIRROR SCRIPT
        ASSERT_EQ(given.size(), 6U) << r.output;
        EXPECT_EQ(given[2], SUITE);
        EXPECT_EQ(given[4], sources.mirror) << r.output;
        EXPECT_NE(r.output.find(std::string("from ") + sources.mirror + " (once a day"), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("debootstrap of " + std::string(SUITE) + " failed"), std::string::npos)
            << r.output;
    }
}

// A stand-in for a suite's cached root: bash, env and sleep with their
// libraries, packed as the script's cache of today.
class CheckReleaseRun : public testing::Test {
  protected:
    void SetUp() override
    {
        if (geteuid() != 0) {
            GTEST_SKIP() << "needs root";
        }
        if (run_shell("git -C " + shell_quote(DEMO_SOURCE_DIR) + " rev-parse HEAD").status != 0) {
            GTEST_SKIP() << "the source tree is not a git checkout";
        }
        char pattern[] = "/var/tmp/check-release-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const ShellResult packed = run_shell(
            "set -e; r=" + shell_quote((dir / "stand-in").string()) +
            "; mkdir -p \"$r/usr/bin\" \"$r/usr/lib\" \"$r/usr/lib64\" \"$r/etc/apt/apt.conf.d\""
            "; ln -s usr/bin \"$r/bin\"; ln -s usr/lib \"$r/lib\"; ln -s usr/lib64 \"$r/lib64\""
            "; for tool in bash env sleep; do p=$(command -v $tool); cp -L \"$p\" \"$r/usr/bin/\""
            "; for lib in $(ldd \"$p\" | grep -o '/[^ ]*'); do cp -L --parents \"$lib\" \"$r\"; done; done"
            "; tar -C \"$r\" -czf " +
            shell_quote((dir / SUITE).string()) + "-$(date -u +%Y%m%d).tar.gz . && rm -rf \"$r\"");
        ASSERT_EQ(packed.status, 0) << packed.output;
    }

    // Whatever a failed run left mounted goes first, so that removing the
    // directory never reaches into the machine's /dev or /sys.
    void TearDown() override
    {
        if (dir.empty()) {
            return;
        }
        for (int i = 0; i < 5 && !mounts_under(dir).empty(); ++i) {
            // Made a slave first, so that the unmount stays in here.
            run_shell(
                "findmnt -rn -o TARGET | awk -v d=" + shell_quote(dir.string()) +
                " 'index($0, d \"/\") == 1' | sort -r | while read -r m; do mount --make-rslave \"$m\"; "
                "umount -l \"$m\"; done");
        }
        EXPECT_EQ(mounts_under(dir), "");
        run_shell("rm -rf --one-file-system " + shell_quote(dir.string()));
    }

    // The script's command line, for /bin/sh, with the cache in `dir`.
    std::string command_line(const std::string& command) const
    {
        return "env CHECK_RELEASE_DIR=" + shell_quote(dir.string()) + " DISPLAY=:99 " + SCRIPT + " " + SUITE +
               " " + shell_quote(command);
    }

    // Starts a run whose command leaves a process of its own sleeping in the
    // root (as a test's Xvfb would be), marks that it has begun and waits; in
    // a session of its own as a terminal's job would be. Returns once the
    // command is under way inside the root.
    std::unique_ptr<ChildProcess> start_sleeping_run()
    {
        auto run = std::make_unique<ChildProcess>(
            "/bin/sh",
            std::vector<std::string>{"-c", "exec setsid " + command_line("sleep 60 & : >/started; wait") +
                                               " >" + shell_quote((dir / "out.txt").string()) + " 2>&1"});
        const bool started = wait_until(
            [&] {
                const auto roots = run_roots(dir);
                return roots.size() == 1 && fs::exists(roots[0] / "started");
            },
            60s);
        EXPECT_TRUE(started) << output();
        return run;
    }

    std::string output() const
    {
        std::ifstream in(dir / "out.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
};

TEST_F(CheckReleaseRun, EndsWithTheCommandsStatusAndRemovesTheRoot)
{
    // In the root, in the clone of this commit, without the caller's display,
    // and with Ctrl-C not ignored (SigIgn's bit for signal 2), as a
    // background job's would be.
    const ShellResult r = run_shell(
        command_line("[ -z \"${DISPLAY-}\" ] && [ -x scripts/check-release ] && [ -d .git ] || exit 1; "
                     "while read -r key value; do [ \"$key\" != SigIgn: ] || (( (16#$value & 2) == 0 )) "
                     "|| exit 2; done </proc/self/status; exit 7") +
        " </dev/null");
    EXPECT_EQ(r.status, 7) << r.output;
    EXPECT_NE(r.output.find("ended with status 7"), std::string::npos) << r.output;
    EXPECT_EQ(mounts_under(dir), "");
    EXPECT_TRUE(run_roots(dir).empty());
}

// Ctrl-C at a terminal reaches the script and its command together.
TEST_F(CheckReleaseRun, CtrlCUnmountsAndRemovesTheRoot)
{
    const auto run = start_sleeping_run();
    ASSERT_NE(mounts_under(dir), "");
    const fs::path root = run_roots(dir).at(0);
    kill(-run->pid(), SIGINT);
    const auto status = run->wait_exit(60s);
    ASSERT_TRUE(status.has_value()) << "still running after Ctrl-C\n" << output();
    EXPECT_EQ(exit_code(status.value_or(0)), 130) << output();
    EXPECT_NE(output().find("check-release: interrupted\n"), std::string::npos) << output();
    EXPECT_EQ(processes_in(root), 0) << "the command still runs in the root";
    EXPECT_EQ(mounts_under(dir), "") << output();
    EXPECT_TRUE(run_roots(dir).empty()) << output();
}

// A kill of the script alone: it stops what runs in the root itself. A mount
// it did not make keeps the root from being deleted, with what is under it.
TEST_F(CheckReleaseRun, KillStopsTheCommandAndKeepsARootStillMounted)
{
    const fs::path precious = dir / "precious";
    fs::create_directories(precious);
    std::ofstream(precious / "keep.txt") << "keep me\n";
    const auto run = start_sleeping_run();
    const auto roots = run_roots(dir);
    ASSERT_EQ(roots.size(), 1U);
    fs::create_directories(roots[0] / "mnt");
    ASSERT_EQ(run_shell("mount --bind " + shell_quote(precious.string()) + " " +
                        shell_quote((roots[0] / "mnt").string()))
                  .status,
              0);
    kill(run->pid(), SIGTERM);
    const auto status = run->wait_exit(60s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM\n" << output();
    EXPECT_EQ(exit_code(status.value_or(0)), 143) << output();
    EXPECT_NE(output().find("is still mounted; left in place, not deleted"), std::string::npos) << output();
    EXPECT_EQ(mounts_under(dir), (roots[0] / "mnt").string() + "\n") << "proc, dev and sys stay mounted";
    EXPECT_TRUE(fs::exists(roots[0] / "mnt/keep.txt"));
    EXPECT_TRUE(fs::exists(precious / "keep.txt"));
    EXPECT_EQ(processes_in(roots[0]), 0) << "the command still runs in the root";
}
