// The install rules with the README's install and uninstall lines, on this
// build tree in a scratch root instead of /: in either order with the
// package, and an install that fails halfway, the uninstall by the manifest
// must take exactly what the install wrote and no file of the package.
#include "shell.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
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

// `line` with the README's build directory replaced by `build`.
std::string on_build(const std::string& line, const fs::path& build)
{
    std::string out = line;
    const auto at = out.find(README_BUILD_DIR);
    return out.replace(at, std::string(README_BUILD_DIR).size(), shell_quote(build.string()));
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
    for (const char* line : {INSTALL, PACK, UNINSTALL}) {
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
            const ShellResult r = run_shell(on_build(UNINSTALL, build));
            ASSERT_EQ(r.status, 0) << r.output;
        }
    }
    EXPECT_EQ(files_under(prefix), std::set<std::string>{}) << "left behind under " << prefix;
    for (const auto& file : packaged) {
        EXPECT_TRUE(fs::exists(file)) << "the uninstall removed the package's " << file;
    }
}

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
    const ShellResult removed = run_shell(on_build(UNINSTALL, build));
    ASSERT_EQ(removed.status, 0) << removed.output;
    EXPECT_EQ(files_under(prefix), std::set<std::string>{blocker.string()}) << "left behind under " << prefix;
}

INSTANTIATE_TEST_SUITE_P(Orders, ReadmeInstall, testing::ValuesIn(ORDERS),
                         [](const auto& info) { return std::string(info.param.name); });
