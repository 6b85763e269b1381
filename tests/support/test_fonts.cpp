// The tests' font configurations: each a directory holding one link to a
// face its Debian package installed, its own cache and a fonts.conf naming
// only those, made under one scratch directory per test process and removed
// when that process exits.
#include "test_fonts.h"

#include "shell.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Family {
    const char* name;
    const char* package; // the Debian package of it on every supported release
};

constexpr Family FAMILIES[] = {
    {"DejaVu Sans", "fonts-dejavu-core"},
    {"Noto Sans", "fonts-noto-core"},
    {"Liberation Sans", "fonts-liberation"},
};

fs::path root;   // the scratch directory of the configurations
pid_t owner = 0; // the process that made it

void remove_root()
{
    // A forked child (a death test) must not take its parent's fonts away.
    if (!root.empty() && getpid() == owner) {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
}

const fs::path& scratch_root()
{
    if (root.empty()) {
        std::string pattern = (fs::temp_directory_path() / "test-fonts.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed for " + pattern);
        }
        root = pattern;
        owner = getpid();
        std::atexit(remove_root);
    }
    return root;
}

bool starts_with(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The regular, upright, normal-width face of `family` among the files its
// package installed, as FreeType reads them (fc-scan): not from
// fontconfig's caches, which another program may have left stale.
testing::AssertionResult installed_face(const std::string& family, std::string* file)
{
    const Family* known = nullptr;
    for (const Family& f : FAMILIES) {
        known = family == f.name ? &f : known;
    }
    if (known == nullptr) {
        return testing::AssertionFailure() << "no package of " << family << " is known to the tests";
    }
    const ShellResult listed = run_shell(std::string("dpkg-query -L ") + known->package);
    if (listed.status != 0) {
        return testing::AssertionFailure() << family << " is not installed: package " << known->package
                                           << " is missing (scripts/install-deps test installs it)";
    }
    // Its files named after it: NotoSans-Regular.ttf, not NotoSansArabic-Regular.ttf.
    std::string stem = family;
    stem.erase(std::remove(stem.begin(), stem.end(), ' '), stem.end());
    std::string candidates;
    for (const std::string& path : lines_of(listed.output)) {
        const std::string name = fs::path(path).filename().string();
        if (starts_with(name, stem + "-") || starts_with(name, stem + ".")) {
            candidates += " " + shell_quote(path);
        }
    }
    const ShellResult scanned =
        candidates.empty()
            ? ShellResult{0, ""}
            : run_shell("fc-scan --format '%{weight}:%{slant}:%{width}:%{family}\t%{file}\n'" + candidates);
    if (scanned.status != 0) {
        return testing::AssertionFailure() << "fc-scan failed (package fontconfig): " << scanned.output;
    }
    const std::string regular_kind = "80:0:100:"; // fontconfig's regular weight, roman slant, normal width
    std::vector<std::string> regular;
    for (const std::string& line : lines_of(scanned.output)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || !starts_with(line, regular_kind)) {
            continue;
        }
        const std::string families = "," + line.substr(regular_kind.size(), tab - regular_kind.size()) + ",";
        if (families.find("," + family + ",") != std::string::npos) {
            regular.push_back(line.substr(tab + 1));
        }
    }
    if (regular.empty()) {
        return testing::AssertionFailure() << "package " << known->package << " has no regular face of "
                                           << family << " among" << candidates;
    }
    std::sort(regular.begin(), regular.end());
    *file = regular.front();
    return testing::AssertionSuccess();
}

} // namespace

testing::AssertionResult test_fonts_conf(const std::string& family, std::string* conf)
{
    std::string name = family.empty() ? "no-font" : family;
    std::replace(name.begin(), name.end(), ' ', '-');
    const fs::path dir = scratch_root() / name;
    *conf = (dir / "fonts.conf").string();
    if (fs::exists(*conf)) {
        return testing::AssertionSuccess();
    }
    const fs::path fonts = dir / "fonts";
    fs::create_directories(fonts);
    std::string text = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    if (!family.empty()) {
        std::string face;
        auto found = installed_face(family, &face);
        if (!found) {
            return found;
        }
        const fs::path link = fonts / fs::path(face).filename();
        fs::remove(link); // left by an attempt whose fc-cache failed
        fs::create_symlink(face, link);
        text += "<dir>" + fonts.string() + "</dir>\n";
    }
    text += "<cachedir>" + (dir / "cache").string() + "</cachedir>\n</fontconfig>\n";
    // Whole before it is used: written under another name, then renamed.
    const std::string partial = *conf + ".partial";
    std::ofstream(partial) << text;
    const ShellResult cached =
        run_shell("FONTCONFIG_FILE=" + shell_quote(partial) + " fc-cache " + shell_quote(fonts.string()));
    if (cached.status != 0) {
        return testing::AssertionFailure() << "fc-cache failed (package fontconfig): " << cached.output;
    }
    fs::rename(partial, *conf);
    return testing::AssertionSuccess();
}

testing::AssertionResult use_test_fonts(const std::string& family)
{
    std::string conf;
    auto made = test_fonts_conf(family, &conf);
    if (made) {
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
    return made;
}

FontConfigScope::FontConfigScope(const std::string& conf)
{
    const char* now = std::getenv("FONTCONFIG_FILE");
    was_set = now != nullptr;
    before = was_set ? now : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}

FontConfigScope::~FontConfigScope()
{
    if (was_set) {
        setenv("FONTCONFIG_FILE", before.c_str(), 1);
    } else {
        unsetenv("FONTCONFIG_FILE");
    }
}

std::string font_in_use()
{
    const char* conf = std::getenv("FONTCONFIG_FILE");
    const std::string under =
        std::string(" (fc-match under ") + (conf != nullptr ? conf : "the machine's own configuration") + ")";
    const ShellResult r = run_shell("fc-match --format '%{file}' sans-serif");
    if (r.status != 0) {
        return "fc-match failed: " + r.output;
    }
    if (r.output.empty()) {
        return "no font for sans-serif, so the panel draws with Dear ImGui's built-in one" + under;
    }
    std::string file = r.output;
    std::error_code not_a_link;
    const fs::path target = fs::read_symlink(file, not_a_link);
    if (!not_a_link) {
        file += " (" + target.string() + ")";
    }
    return "sans-serif is " + file + under;
}
