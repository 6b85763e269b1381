// The package names in scripts/install-deps hold on the Debian release the
// tests run on: apt knows each as a real package, and none is a transitional
// or dummy package, which a later release drops.
#include "shell.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

const std::string SCRIPT = std::string(DEMO_SOURCE_DIR) + "/scripts/install-deps";

// Every name of every set, the pictures' packages of a machine without a
// display among them.
std::string all_listed()
{
    const ShellResult r =
        run_shell("{ for set in run test check-release; do env -u DISPLAY -u WAYLAND_DISPLAY " +
                  shell_quote(SCRIPT) + " $set --list; done; } | sort -u");
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
}

// Package name to its description's first line, as apt-cache shows each
// one's candidate version; empty for a name apt has no real package of.
std::map<std::string, std::string> described(const std::string& names)
{
    std::map<std::string, std::string> out;
    std::istringstream in(names);
    std::string words;
    std::string name;
    while (in >> name) {
        out[name] = "";
        words += " " + shell_quote(name);
    }
    // One call for all: apt-cache reads its whole cache each time.
    const ShellResult r = run_shell("apt-cache show --no-all-versions" + words + " 2>/dev/null");
    std::istringstream fields(r.output);
    std::string line;
    std::string package;
    while (std::getline(fields, line)) {
        if (line.rfind("Package: ", 0) == 0) {
            package = line.substr(9);
        } else if (line.rfind("Description", 0) == 0 && line.find(": ") != std::string::npos &&
                   out.count(package) == 1 && out[package].empty()) {
            out[package] = line.substr(line.find(": ") + 2);
        }
    }
    return out;
}

} // namespace

TEST(ReleasePackages, EveryListedNameIsARealPackageOfThisRelease)
{
    const std::string names = all_listed();
    ASSERT_NE(names.find("libimgui-dev"), std::string::npos) << names;
    const ShellResult release = run_shell(". /etc/os-release && echo \"$PRETTY_NAME\"");
    SCOPED_TRACE(release.output);
    for (const auto& [name, description] : described(names)) {
        EXPECT_NE(description, "") << name << ": apt knows no such package here (or only a virtual one)";
        for (const char* word : {"transitional", "dummy"}) {
            EXPECT_EQ(description.find(word), std::string::npos)
                << name << " is a " << word << " package here: " << description
                << "\n(a name that differs by release goes in install-deps' table of names)";
        }
    }
}
