// The install rules with the README's install and uninstall lines, on this
// build tree in a scratch root instead of /: in either order with the
// package, into a prefix that held other things, twice over, and an install
// that fails halfway, the uninstall by the two lists must take exactly what
// the install wrote and made, no file of the package and nothing that was
// there before: the prefix is left as it was.
#include "shell.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The README's lines, word for word, with the build directory it names.
constexpr const char* README_BUILD_DIR = "build/release";
constexpr const char* INSTALL = "cmake --install build/release";
constexpr const char* PACK = "cd build/release && cpack";
constexpr const char* UNINSTALL = R"(xargs -d '\n' rm -f < build/release/install_manifest.txt)";
constexpr const char* UNINSTALL_DIRECTORIES =
    R"(xargs -r -d '\n' rmdir --ignore-fail-on-non-empty < build/release/install_directories.txt)";

// `line` with the README's build directory replaced by `build`.
std::string on_build(const std::string& line, const fs::path& build)
{
    std::string out = line;
    const auto at = out.find(README_BUILD_DIR);
    return out.replace(at, std::string(README_BUILD_DIR).size(), shell_quote(build.string()));
}

// Everything under `dir`, files and directories, and `dir` itself while it
// is there, by full path.
std::set<std::string> entries_under(const fs::path& dir)
{
    std::set<std::string> entries;
    if (fs::exists(dir)) {
        entries.insert(dir.string());
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            entries.insert(entry.path().string());
        }
    }
    return entries;
}

// The README's uninstall, both lines, on `build`.
ShellResult uninstall(const fs::path& build)
{
    return run_shell(on_build(UNINSTALL, build) + " && " + on_build(UNINSTALL_DIRECTORIES, build));
}

// Every file (not directory) under `dir`, by its full path.
std::set<std::string> files_under(const fs::path& dir)
{
    std::set<std::string> files;
    if (fs::exists(dir)) {
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_directory()) {
                files.insert(entry.path().string());
            }
        }
    }
    return files;
}

// The build tree's package lock, which the package tests take around cpack:
// these steps write the tree's manifests and its .deb.
class BuildTreeLock {
  public:
    explicit BuildTreeLock(const fs::path& build)
        : fd(open((build / ".package-e2e.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (fd >= 0) {
            flock(fd, LOCK_EX);
        }
    }
    ~BuildTreeLock()
    {
        if (fd >= 0) {
            close(fd);
        }
    }
    BuildTreeLock(const BuildTreeLock&) = delete;
    BuildTreeLock& operator=(const BuildTreeLock&) = delete;

  private:
    int fd;
};

enum class Step { INSTALL, PACK_AND_UNPACK, UNINSTALL };

struct Order {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Order& o, std::ostream* os)
{
    *os << o.name;
}

const Order ORDERS[] = {
    {"InstallThenPackage", {Step::INSTALL, Step::PACK_AND_UNPACK, Step::UNINSTALL}},
    {"PackageThenInstall", {Step::PACK_AND_UNPACK, Step::INSTALL, Step::UNINSTALL}},
};

class ReadmeInstall : public testing::TestWithParam<Order> {};

} // namespace

TEST(ReadmeInstall, TheReadmeGivesTheseSteps)
{
    std::ifstream in(DEMO_SOURCE_DIR "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {INSTALL, PACK, UNINSTALL, UNINSTALL_DIRECTORIES}) {
        EXPECT_NE(readme.find(line), std::string::npos) << "README.md no longer says: " << line;
    }
}

TEST_P(ReadmeInstall, UninstallRemovesWhatTheInstallWroteAndNoFileOfThePackage)
{
    const ScratchDir scratch("install-e2e");
    const fs::path root = scratch.path() / "root";
    const fs::path prefix = root / "usr/local";
    const fs::path build = DEMO_BUILD_DIR;
    const BuildTreeLock lock(build);

    std::set<std::string> installed;
    std::set<std::string> packaged;
    for (const Step step : GetParam().steps) {
        if (step == Step::INSTALL) {
            const ShellResult r =
                run_shell(on_build(INSTALL, build) + " --prefix " + shell_quote(prefix.string()));
            ASSERT_EQ(r.status, 0) << r.output;
            installed = files_under(prefix);
            ASSERT_GT(installed.size(), 5U) << r.output;
        } else if (step == Step::PACK_AND_UNPACK) {
            ASSERT_EQ(run_shell("rm -f " + shell_quote(build.string()) + "/*.deb").status, 0);
            const ShellResult r = run_shell(on_build(PACK, build));
            ASSERT_EQ(r.status, 0) << r.output;
            const ShellResult unpacked =
                run_shell("dpkg -x " + shell_quote(build.string()) + "/*.deb " + shell_quote(root.string()) +
                          " && rm " + shell_quote(build.string()) + "/*.deb");
            ASSERT_EQ(unpacked.status, 0) << unpacked.output;
            packaged = files_under(root);
            for (const auto& file : installed) {
                packaged.erase(file);
            }
            ASSERT_GT(packaged.size(), 5U);
        } else {
            // Run only a manifest that stays inside the scratch root: one
            // naming the package's paths would remove this machine's files.
            std::ifstream manifest(build / "install_manifest.txt");
            std::stringstream text;
            text << manifest.rdbuf();
            const std::vector<std::string> listed = lines_of(text.str());
            const std::set<std::string> listed_set(listed.begin(), listed.end());
            for (const auto& path : listed) {
                ASSERT_EQ(path.rfind(prefix.string() + "/", 0), 0U)
                    << "the manifest names " << path << ", which the install under " << prefix
                    << " did not write:\n"
                    << text.str();
            }
            EXPECT_EQ(listed_set, installed) << "the manifest is not the list of what the install wrote";
            const ShellResult r = uninstall(build);
            ASSERT_EQ(r.status, 0) << r.output;
        }
    }
    // The prefix was not there before the install, and the package has
    // nothing under it.
    EXPECT_EQ(entries_under(prefix), std::set<std::string>{}) << "left behind under " << prefix;
    for (const auto& file : packaged) {
        EXPECT_TRUE(fs::exists(file)) << "the uninstall removed the package's " << file;
    }
}

// What a prefix holds before the install: directories (some empty) and
// files of other programs, which the uninstall must leave as they were.
struct Prefix {
    const char* name;
    std::vector<const char*> directories;
    std::vector<const char*> files;
    int installs; // README installs one after another, before the uninstall
    // After the uninstall, the menu cache refreshed as the .deb's install and
    // removal have desktop-file-utils do it, over every applications
    // directory of XDG_DATA_DIRS (/usr/local/share among them): it writes a
    // mimeinfo.cache into any there is, an empty one left behind too.
    bool then_package = false;
};

void PrintTo(const Prefix& p, std::ostream* os)
{
    *os << p.name;
}

const Prefix PREFIXES[] = {
    {"HoldingAnotherMenuEntryAndEmptyDirectories",
     {"bin", "share/man/man6", "share/icons/hicolor/48x48/apps", "share/doc"},
     {"share/applications/other.desktop", "share/metainfo/other.metainfo.xml"},
     1},
    {"Empty", {}, {}, 1},
    {"EmptyThenThePackagesMenuCache", {}, {}, 1, true},
    {"InstalledTwiceOverAnotherMenuEntry", {"share/man"}, {"share/applications/other.desktop"}, 2},
};

class PrefixAsItWas : public testing::TestWithParam<Prefix> {};

TEST_P(PrefixAsItWas, AfterTheReadmesInstallAndUninstall)
{
    const ScratchDir scratch("install-e2e");
    const fs::path prefix = scratch.path() / "usr/local";
    const fs::path build = DEMO_BUILD_DIR;
    const BuildTreeLock lock(build);
    fs::create_directories(prefix);
    for (const char* dir : GetParam().directories) {
        fs::create_directories(prefix / dir);
    }
    for (const char* file : GetParam().files) {
        fs::create_directories((prefix / file).parent_path());
        std::ofstream(prefix / file) << "another program's\n";
    }
    const std::set<std::string> before = entries_under(scratch.path());

    for (int i = 0; i < GetParam().installs; ++i) {
        const ShellResult r =
            run_shell(on_build(INSTALL, build) + " --prefix " + shell_quote(prefix.string()));
        ASSERT_EQ(r.status, 0) << r.output;
    }
    ASSERT_TRUE(fs::exists(prefix / "share/applications/teapot-demo.desktop")) << "nothing installed";
    const ShellResult r = uninstall(build);
    ASSERT_EQ(r.status, 0) << r.output;
    if (GetParam().then_package) {
        const ShellResult cache = run_shell("XDG_DATA_DIRS=" + shell_quote((prefix / "share").string()) +
                                            " update-desktop-database -q");
        ASSERT_NE(cache.status, 127) << "no update-desktop-database (package desktop-file-utils)";
    }

    const std::set<std::string> after = entries_under(scratch.path());
    std::vector<std::string> left;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(left));
    std::vector<std::string> gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    EXPECT_EQ(left, std::vector<std::string>{}) << "left behind under " << prefix;
    EXPECT_EQ(gone, std::vector<std::string>{}) << "removed, though there before the install";
}

INSTANTIATE_TEST_SUITE_P(Prefixes, PrefixAsItWas, testing::ValuesIn(PREFIXES),
                         [](const auto& info) { return std::string(info.param.name); });

// An install that stops halfway (here at share/doc, which is a file) has
// written its list ahead, so the uninstall takes what it had copied.
TEST(ReadmeInstall, UninstallRemovesWhatAFailedInstallWrote)
{
    const ScratchDir scratch("install-e2e");
    const fs::path prefix = scratch.path() / "usr/local";
    const fs::path blocker = prefix / "share/doc";
    const fs::path build = DEMO_BUILD_DIR;
    const BuildTreeLock lock(build);
    fs::create_directories(blocker.parent_path());
    std::ofstream(blocker) << "not a directory\n";

    const ShellResult r = run_shell(on_build(INSTALL, build) + " --prefix " + shell_quote(prefix.string()));
    ASSERT_NE(r.status, 0) << "the install went through a file where a directory must be:\n" << r.output;
    const std::set<std::string> written = files_under(prefix);
    ASSERT_GT(written.size(), 5U) << "the install stopped before it copied anything:\n" << r.output;
    const ShellResult removed = uninstall(build);
    ASSERT_EQ(removed.status, 0) << removed.output;
    EXPECT_EQ(entries_under(prefix),
              (std::set<std::string>{prefix.string(), blocker.parent_path().string(), blocker.string()}))
        << "left behind under " << prefix;
}

INSTANTIATE_TEST_SUITE_P(Orders, ReadmeInstall, testing::ValuesIn(ORDERS),
                         [](const auto& info) { return std::string(info.param.name); });
