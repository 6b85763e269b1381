// The Debian package end to end: CPack builds it from this build tree, dpkg
// unpacks it into a scratch root (the machine's own packages stay untouched),
// and the tests read its control fields, its files and run the program in it;
// Debian's own checkers (lintian, appstreamcli, desktop-file-validate,
// mandoc, groff, man) must find nothing to say.
#include "process.h"
#include "shell.h"
#include "usage_table.h"
#include "wait.h"
#include "x11.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& s)
{
    const auto begin = s.find_first_not_of(" \t\n");
    const auto end = s.find_last_not_of(" \t\n");
    return begin == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

// Every package a Depends field names, alternatives included, without
// version constraints: "a (>= 1), b | c" gives {a, b, c}.
std::set<std::string> depended_packages(const std::string& field)
{
    std::set<std::string> names;
    std::istringstream in(field);
    std::string entry;
    while (std::getline(in, entry, ',')) {
        std::istringstream alternatives(entry);
        std::string alternative;
        while (std::getline(alternatives, alternative, '|')) {
            const std::string name = trim(alternative.substr(0, alternative.find('(')));
            if (!name.empty()) {
                names.insert(name);
            }
        }
    }
    return names;
}

// The package that owns library `path` on this machine; merged /usr means
// dpkg may know it under /usr/lib rather than /lib.
std::string owning_package(const std::string& path)
{
    std::vector<std::string> candidates{path, fs::weakly_canonical(path).string()};
    if (path.rfind("/lib", 0) == 0) {
        candidates.push_back("/usr" + path);
    }
    for (const auto& candidate : candidates) {
        const ShellResult r = run_shell("dpkg -S " + shell_quote(candidate));
        if (r.status == 0) {
            return r.output.substr(0, r.output.find_first_of(":,"));
        }
    }
    return "";
}

struct PngSize {
    uint32_t width = 0, height = 0;
    int colour_type = -1; // 6: RGB with an alpha channel
};

// Width, height and colour type from a PNG's header chunk, which always
// comes first.
PngSize png_size(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> head(26);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || !std::equal(std::begin(signature), std::end(signature), head.begin()) ||
        std::string(head.begin() + 12, head.begin() + 16) != "IHDR") {
        return {};
    }
    auto be32 = [&](int at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    return {be32(16), be32(20), head[25]};
}

std::string read_text(const fs::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text between <tag...> and </tag> in an XML file's text, "" when absent.
std::string xml_element(const std::string& xml, const std::string& tag)
{
    const auto open = xml.find("<" + tag);
    const auto start = open == std::string::npos ? open : xml.find('>', open);
    const auto end = start == std::string::npos ? start : xml.find("</" + tag + ">", start);
    return end == std::string::npos ? "" : trim(xml.substr(start + 1, end - start - 1));
}

// Lines of an appstreamcli report that are issues ("E: ...", "W: ...",
// "I: ...", "P: ..."), not its verdict.
std::vector<std::string> appstream_issues(const std::string& report)
{
    std::vector<std::string> issues;
    for (const auto& line : lines_of(report)) {
        if (line.size() > 2 && line[1] == ':' && line[2] == ' ' &&
            std::string("EWIP").find(line[0]) != std::string::npos) {
            issues.push_back(line);
        }
    }
    return issues;
}

// The tag of an appstreamcli issue, "W: ID:LINE: TAG ...".
std::string issue_tag(const std::string& issue)
{
    const auto after_place = issue.find(": ", 3);
    if (after_place == std::string::npos) {
        return "";
    }
    const std::string rest = issue.substr(after_place + 2);
    return rest.substr(0, rest.find(' '));
}

// AppStream 1.0 (Debian 13 on) asks for a home page, which only the
// project's own page can answer; the metainfo names none until DEMO_HOMEPAGE
// does.
const std::set<std::string> ONLY_A_HOME_PAGE_ANSWERS{"url-homepage-missing"};

// The value of `key` in a .desktop file's [Desktop Entry] group.
std::string desktop_value(const fs::path& file, const std::string& key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return "";
}

} // namespace

class Package : public testing::Test {
  protected:
    void SetUp() override
    {
        // CPack first brings the build tree up to date; ctest may start
        // several of these tests at once, so they take turns.
        const ShellResult built =
            run_shell("cd " + shell_quote(DEMO_BUILD_DIR) + " && flock .package-e2e.lock cpack -G DEB -B " +
                      shell_quote(scratch.path().string()));
        ASSERT_EQ(built.status, 0) << built.output;
        for (const auto& entry : fs::directory_iterator(scratch.path())) {
            if (entry.path().extension() == ".deb") {
                deb = entry.path();
            }
        }
        ASSERT_FALSE(deb.empty()) << "no .deb in " << scratch.path() << "\n" << built.output;
        root = scratch.path() / "root";
        const ShellResult unpacked =
            run_shell("dpkg -x " + shell_quote(deb.string()) + " " + shell_quote(root.string()));
        ASSERT_EQ(unpacked.status, 0) << unpacked.output;
        program = root / "usr/bin/teapot-demo";
        ASSERT_TRUE(fs::is_regular_file(program)) << program;
    }

    // The one AppStream metainfo file the package holds.
    fs::path metainfo() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(root / "usr/share/metainfo")) {
            found.push_back(entry.path());
        }
        EXPECT_EQ(found.size(), 1U);
        return found.empty() ? fs::path() : found[0];
    }

    std::string field(const std::string& name) const
    {
        const ShellResult r = run_shell("dpkg-deb -f " + shell_quote(deb.string()) + " " + name);
        EXPECT_EQ(r.status, 0) << r.output;
        return trim(r.output);
    }

    ScratchDir scratch{"package-e2e"};
    fs::path deb;
    fs::path root;
    fs::path program;
};

TEST_F(Package, DependsNamesRuntimePackagesOnly)
{
    const std::string depends = field("Depends");
    SCOPED_TRACE("Depends: " + depends);
    const std::set<std::string> names = depended_packages(depends);
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        EXPECT_FALSE(name.size() > 4 && name.compare(name.size() - 4, 4, "-dev") == 0)
            << name << " is a development package";
        // The panel's Dear ImGui is linked in; it needs no package at run time.
        EXPECT_EQ(name.find("imgui"), std::string::npos) << name;
    }
    EXPECT_EQ(field("Package"), "teapot-demo");
}

TEST_F(Package, DependsCoversEverySharedLibraryTheProgramLoads)
{
    const std::set<std::string> names = depended_packages(field("Depends"));
    const ShellResult needed =
        run_shell("objdump -p " + shell_quote(program.string()) + " | awk '$1 == \"NEEDED\" {print $2}'");
    ASSERT_EQ(needed.status, 0) << needed.output;
    const std::vector<std::string> sonames = lines_of(needed.output);
    ASSERT_FALSE(sonames.empty());

    const ShellResult ldd = run_shell("ldd " + shell_quote(program.string()));
    ASSERT_EQ(ldd.status, 0) << ldd.output;
    for (const auto& soname : sonames) {
        SCOPED_TRACE(soname);
        EXPECT_EQ(soname.find("imgui"), std::string::npos) << "Dear ImGui is to be linked statically";
        std::string path;
        for (const auto& line : lines_of(ldd.output)) {
            std::istringstream words(line);
            std::string name, arrow, where;
            if (words >> name >> arrow >> where && name == soname && arrow == "=>") {
                path = where;
            }
        }
        ASSERT_FALSE(path.empty()) << "ldd does not resolve it:\n" << ldd.output;
        const std::string owner = owning_package(path);
        ASSERT_FALSE(owner.empty()) << "no package owns " << path;
        EXPECT_TRUE(names.count(owner) == 1)
            << path << " comes from " << owner << ", which Depends does not name";
    }
}

TEST_F(Package, InstalledProgramOpensItsWindowAndQuitsOnEsc)
{
    ChildProcess demo(program.string());
    XConnection x;
    const auto w = x.wait_for_window("GLUT test", 20s);
    ASSERT_TRUE(w.has_value()) << "the installed program opened no \"GLUT test\" window";
    x.focus(*w);
    x.move_pointer(*w, 320, 240);
    x.tap(XK_Escape);
    const auto status = demo.wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << "still running after Esc";
    EXPECT_EQ(exit_code(*status), 0);
}

TEST_F(Package, MenuEntryValidatesAndNamesTheProgramAndItsIcons)
{
    const fs::path entry = root / "usr/share/applications/teapot-demo.desktop";
    ASSERT_TRUE(fs::is_regular_file(entry));
    const ShellResult valid = run_shell("desktop-file-validate " + shell_quote(entry.string()));
    EXPECT_EQ(valid.status, 0) << valid.output;
    EXPECT_EQ(trim(valid.output), "") << "desktop-file-validate has remarks";

    const std::string exec = desktop_value(entry, "Exec");
    EXPECT_EQ(fs::path(root / "usr/bin" / exec.substr(0, exec.find(' '))), program) << "Exec=" << exec;

    const std::string icon = desktop_value(entry, "Icon");
    ASSERT_FALSE(icon.empty());
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/icons/hicolor/scalable/apps" / (icon + ".svg")))
        << "no scalable icon";
    for (const uint32_t size : {16U, 22U, 24U, 32U, 48U, 64U, 128U, 256U}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png = root / "usr/share/icons/hicolor" / dir / "apps" / (icon + ".png");
        SCOPED_TRACE(png.string());
        ASSERT_TRUE(fs::is_regular_file(png));
        const PngSize got = png_size(png);
        EXPECT_EQ(got.width, size);
        EXPECT_EQ(got.height, size);
        EXPECT_EQ(got.colour_type, 6) << "not RGBA";
        // The teapot on a transparent ground: the corners see through, and
        // a good part of the picture is its yellow, mostly opaque.
        const ShellResult rgba = run_shell("convert " + shell_quote(png.string()) + " -depth 8 rgba:-");
        ASSERT_EQ(rgba.status, 0) << rgba.output;
        ASSERT_EQ(rgba.output.size(), size_t{4} * size * size);
        const auto alpha = [&](uint32_t x, uint32_t y) {
            return static_cast<unsigned char>(rgba.output[4 * (size_t{y} * size + x) + 3]);
        };
        for (const uint32_t corner : {0U, size - 1}) {
            EXPECT_EQ(alpha(corner, 0), 0) << "opaque corner";
            EXPECT_EQ(alpha(corner, size - 1), 0) << "opaque corner";
        }
        size_t yellow = 0;
        size_t clear = 0;
        for (size_t i = 0; i < rgba.output.size(); i += 4) {
            const auto c = [&](size_t k) { return static_cast<unsigned char>(rgba.output[i + k]); };
            yellow += c(3) > 128 && c(0) > 160 && c(1) > 160 && c(2) < 100 ? 1 : 0;
            clear += c(3) == 0 ? 1 : 0;
        }
        EXPECT_GT(yellow, size_t{size} * size / 20) << "hardly any yellow";
        EXPECT_GT(clear, size_t{size} * size / 4) << "hardly any transparency";
    }
}

// What software centres read: the metainfo passes appstreamcli's check as
// a user runs it, which also tries every address it names, and its pedantic
// check; and it names the menu entry and the program that the package holds.
// Until DEMO_HOMEPAGE names a home page, AppStream 1.0's wish for one is let
// through, and no other remark.
TEST_F(Package, MetainfoValidatesAndNamesTheMenuEntryAndTheProgram)
{
    const fs::path file = metainfo();
    ASSERT_FALSE(file.empty());
    for (const std::string check : {"appstreamcli validate ", "appstreamcli validate --pedantic --no-net "}) {
        SCOPED_TRACE(check);
        const ShellResult valid = run_shell(check + shell_quote(file.string()));
        const std::vector<std::string> issues = appstream_issues(valid.output);
        for (const std::string& issue : issues) {
            EXPECT_EQ(ONLY_A_HOME_PAGE_ANSWERS.count(issue_tag(issue)), 1U) << valid.output;
        }
        if (issues.empty()) {
            EXPECT_EQ(valid.status, 0) << valid.output;
        }
    }

    const std::string xml = read_text(file);
    const std::string id = xml_element(xml, "id");
    EXPECT_EQ(file.filename().string(), id + ".metainfo.xml");
    EXPECT_EQ(xml_element(xml, "project_license"), "MIT");
    EXPECT_NE(xml_element(xml, "metadata_license"), "");
    EXPECT_NE(xml.find("<content_rating type=\"oars-1.1\""), std::string::npos) << xml;
    const std::string launchable = xml_element(xml, "launchable");
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/applications" / launchable))
        << "launchable " << launchable;
    const std::string binary = xml_element(xml, "binary");
    EXPECT_EQ(root / "usr/bin" / binary, program) << "provides binary " << binary;
    EXPECT_NE(
        xml.find("<release version=\"" +
                 std::string(DEMO_PACKAGE_VERSION).substr(0, std::string(DEMO_PACKAGE_VERSION).rfind('-')) +
                 "\""),
        std::string::npos)
        << xml;
    EXPECT_EQ(xml.find('@'), std::string::npos) << "left unconfigured: " << xml;
    // No home page until the build is told one: a made-up one never answers.
    EXPECT_EQ(xml.find("<url"), std::string::npos) << xml;
}

// A build told its home page names it in the metainfo, which still passes
// the pedantic check (--no-net: the address is an example).
TEST(Metainfo, NamesTheHomePageTheBuildIsGiven)
{
    const ScratchDir scratch("package-e2e");
    const std::string homepage = "https://www.example.org/teapot-demo/";
    const ShellResult configured =
        run_shell("cmake -S " + shell_quote(DEMO_SOURCE_DIR) + " --preset release -B " +
                  shell_quote(scratch.path().string()) + " -DDEMO_HOMEPAGE=" + homepage);
    ASSERT_EQ(configured.status, 0) << configured.output;
    const fs::path file = scratch.path() / "doc/org.example.teapot_demo.metainfo.xml";
    const std::string xml = read_text(file);
    EXPECT_EQ(xml_element(xml, "url"), homepage) << xml;
    EXPECT_NE(xml.find("<url type=\"homepage\">"), std::string::npos) << xml;
    const ShellResult valid =
        run_shell("appstreamcli validate --pedantic --no-net " + shell_quote(file.string()));
    EXPECT_EQ(valid.status, 0) << valid.output;
    EXPECT_TRUE(appstream_issues(valid.output).empty()) << valid.output;
}

// docs/packaging.md names the AppStream each release has, as
// "Debian 12 (AppStream 0.16)": the one named for the release this runs
// on must be the appstreamcli here, to its minor version.
TEST(Metainfo, PackagingPageNamesThisReleasesAppStream)
{
    const struct {
        const char* codename; // VERSION_CODENAME of /etc/os-release
        const char* named;    // how docs/packaging.md names the release and its AppStream
        const char* version;  // what `appstreamcli --version` gives, major.minor
    } releases[] = {
        {"bookworm", "Debian 12 (AppStream 0.16)", "0.16"},
        {"trixie", "Debian 13 (AppStream 1.0)", "1.0"},
        {"forky", "testing (AppStream 1.2)", "1.2"},
    };
    std::string page;
    for (const char c : read_text(fs::path(DEMO_SOURCE_DIR) / "docs/packaging.md")) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!blank || (!page.empty() && page.back() != ' ')) {
            page += blank ? ' ' : c;
        }
    }
    const std::string os_release = "\n" + read_text("/etc/os-release");
    const ShellResult asked = run_shell("appstreamcli --version");
    ASSERT_EQ(asked.status, 0) << asked.output;
    bool known = false;
    for (const auto& r : releases) {
        EXPECT_NE(page.find(r.named), std::string::npos) << "docs/packaging.md no longer says: " << r.named;
        if (os_release.find(std::string("\nVERSION_CODENAME=") + r.codename + "\n") == std::string::npos) {
            continue;
        }
        known = true;
        EXPECT_NE(asked.output.find(std::string("version: ") + r.version + "."), std::string::npos)
            << "docs/packaging.md says " << r.named << " for " << r.codename << "; appstreamcli says "
            << asked.output;
    }
    if (!known) {
        GTEST_SKIP() << "a release docs/packaging.md does not name:\n" << os_release;
    }
}

TEST_F(Package, ManualPageRendersWithoutWarnings)
{
    const fs::path page = root / "usr/share/man/man6/teapot-demo.6.gz";
    ASSERT_TRUE(fs::is_regular_file(page));
    // What man does, in plain ASCII as on a C locale terminal, with every
    // warning on; warnings alone go to the file checked below.
    const fs::path warnings = scratch.path() / "warnings.txt";
    const ShellResult text =
        // Left-adjusted and unhyphenated (AD, HY), so that a phrase stays
        // whole on its line whatever groff's release spreads or breaks.
        run_shell("gzip -dc " + shell_quote(page.string()) +
                  " | groff -man -dAD=l -rHY=0 -Tascii -P-cbou -ww 2>" + shell_quote(warnings.string()));
    ASSERT_EQ(text.status, 0) << text.output;
    std::ifstream in(warnings);
    const std::string warned((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(warned, "") << "groff warns";

    for (const char* expected :
         {"teapot-demo", "GLUT test", "GLUI test", "-geometry", "-display", "-direct", "-indirect", "-iconic",
          "-gldebug", "-sync", "Page Up", "Start / Stop", "EXIT STATUS"}) {
        EXPECT_NE(text.output.find(expected), std::string::npos) << "the page does not mention " << expected;
    }
    // Every key, control and option of the one table the page's lists are
    // made from, each a list item's tag: at the start of a line at the
    // page's margin, its text after it or on the next line.
    const std::vector<std::string> page_lines = lines_of(text.output);
    // The margin is the first line's after NAME (groff 1.24 has 5 columns
    // where earlier releases have 7).
    std::string margin;
    const auto name_heading = std::find(page_lines.begin(), page_lines.end(), "NAME");
    if (name_heading != page_lines.end() && name_heading + 1 != page_lines.end()) {
        const std::string& first = *(name_heading + 1);
        margin = first.substr(0, first.find_first_not_of(' '));
    }
    ASSERT_FALSE(margin.empty()) << text.output;
    for (const std::string& name : usage_table_names(DEMO_SOURCE_DIR)) {
        const std::string tag = margin + name;
        const bool listed = std::any_of(page_lines.begin(), page_lines.end(), [&](const std::string& line) {
            return line.rfind(tag, 0) == 0 && (line.size() == tag.size() || line[tag.size()] == ' ');
        });
        EXPECT_TRUE(listed) << "the page does not list " << name;
    }
}

// mandoc's lint with every warning and style message on, and groff's with
// every warning: neither has anything to say about the page.
TEST_F(Package, ManualPagePassesMandocAndGroffLint)
{
    const std::string page = shell_quote((root / "usr/share/man/man6/teapot-demo.6.gz").string());
    const ShellResult mandoc = run_shell("gzip -dc " + page + " | mandoc -Tlint -W all");
    EXPECT_EQ(mandoc.status, 0) << mandoc.output;
    EXPECT_EQ(mandoc.output, "");
    const ShellResult groff = run_shell("gzip -dc " + page + " | groff -man -ww -z");
    EXPECT_EQ(groff.status, 0) << groff.output;
    EXPECT_EQ(groff.output, "");
}

namespace {

// The hyphens a terminal shows at a line's end: ASCII's, Unicode's hyphen,
// its non-breaking hyphen, the soft hyphen and the minus sign, as UTF-8.
const char* const LINE_END_HYPHENS[] = {"-", "\u2010", "\u2011", "\u00ad", "\u2212"};

bool word_byte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80;
}

// A place in a rendered page where a line ends in a hyphen after a letter
// or digit and the next line goes on with one: a word or value broken in
// two, as "dis-" / "play" or "-geome-" / "try".
struct BrokenWord {
    size_t line; // counted from 1
    std::string end, next;
};

std::vector<BrokenWord> broken_words(const std::string& page)
{
    std::vector<BrokenWord> found;
    const std::vector<std::string> lines = lines_of(page);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string line = lines[i].substr(0, lines[i].find_last_not_of(' ') + 1);
        const std::string& next = lines[i + 1];
        const auto start = next.find_first_not_of(' ');
        if (start == std::string::npos || !word_byte(next[start])) {
            continue;
        }
        for (const std::string hyphen : LINE_END_HYPHENS) {
            if (line.size() > hyphen.size() &&
                line.compare(line.size() - hyphen.size(), hyphen.size(), hyphen) == 0 &&
                word_byte(line[line.size() - hyphen.size() - 1])) {
                found.push_back({i + 1, line, next});
            }
        }
    }
    return found;
}

} // namespace

// The page as a user reads it: this release's man and groff, at 80 columns
// (and a narrower and a wider terminal), in plain ASCII and in UTF-8. No
// option, value or word is broken across two lines, neither by hyphenation
// nor at a hyphen it holds.
TEST_F(Package, ManualPageInManBreaksNoWordAcrossLines)
{
    const std::string man = " MANPAGER=cat PAGER=cat man -l " +
                            shell_quote((root / "usr/share/man/man6/teapot-demo.6.gz").string());
    for (const char* locale : {"C", "C.UTF-8"}) {
        for (const int width : {72, 80, 100}) {
            const std::string where =
                std::string("env LC_ALL=") + locale + " MANWIDTH=" + std::to_string(width);
            SCOPED_TRACE(where);
            const ShellResult shown = run_shell(where + man);
            ASSERT_EQ(shown.status, 0) << shown.output;
            ASSERT_NE(shown.output.find("EXIT STATUS"), std::string::npos) << shown.output;
            for (const BrokenWord& broken : broken_words(shown.output)) {
                ADD_FAILURE() << "a word broken across lines " << broken.line << " and " << broken.line + 1
                              << ": \"" << broken.end << "\" / \"" << broken.next << "\"";
            }
        }
    }
}

// lintian as Debian runs it on an upload. Only a real maintainer can answer
// what is let through: the first upload of a package closes the bug in which
// its maintainer announced it. lintian also runs appstreamcli on the
// metainfo: its remark on that is let through only while appstreamcli's one
// finding there is the home page that is not named yet.
TEST_F(Package, LintianReportsNoErrorsOrWarnings)
{
    std::set<std::string> only_a_maintainer_fixes{"initial-upload-closes-no-bugs"};
    const std::vector<std::string> metainfo_issues = appstream_issues(
        run_shell("appstreamcli validate --no-net " + shell_quote(metainfo().string())).output);
    if (!metainfo_issues.empty() &&
        std::all_of(metainfo_issues.begin(), metainfo_issues.end(), [](const std::string& issue) {
            return ONLY_A_HOME_PAGE_ANSWERS.count(issue_tag(issue)) == 1;
        })) {
        only_a_maintainer_fixes.insert("appstream-metadata-validation-failed");
    }
    const ShellResult r = run_shell("lintian --allow-root " + shell_quote(deb.string()));
    EXPECT_EQ(r.status, 0) << r.output;
    for (const auto& line : lines_of(r.output)) {
        std::istringstream words(line);
        std::string kind, package, tag;
        words >> kind >> package >> tag;
        if (kind == "E:" || kind == "W:") {
            EXPECT_EQ(only_a_maintainer_fixes.count(tag), 1U) << line;
        }
    }
}

TEST_F(Package, CarriesItsLicenceChangelogAndVersion)
{
    EXPECT_EQ(field("Version"), DEMO_PACKAGE_VERSION);
    const fs::path doc = root / "usr/share/doc/teapot-demo";

    // Debian's machine-readable format, with LICENSE's terms word for word.
    std::ifstream copyright_file(doc / "copyright");
    const std::string copyright((std::istreambuf_iterator<char>(copyright_file)),
                                std::istreambuf_iterator<char>());
    EXPECT_EQ(
        copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0U)
        << copyright;
    EXPECT_NE(copyright.find("Copyright: 2026 The teapot-demo developers\n"), std::string::npos) << copyright;
    std::ifstream licence(fs::path(DEMO_SOURCE_DIR) / "LICENSE");
    std::string line;
    bool terms = false;
    while (std::getline(licence, line)) {
        terms = terms || line.rfind("Permission is hereby granted", 0) == 0;
        if (terms) {
            const std::string expected = line.empty() ? " .\n" : " " + line + "\n";
            EXPECT_NE(copyright.find(expected), std::string::npos) << "LICENSE's line missing: " << line;
        }
    }
    EXPECT_TRUE(terms) << "no MIT terms in LICENSE";

    const ShellResult changelog =
        run_shell("gzip -dc " + shell_quote((doc / "changelog.Debian.gz").string()));
    ASSERT_EQ(changelog.status, 0) << changelog.output;
    EXPECT_EQ(changelog.output.rfind(std::string("teapot-demo (") + DEMO_PACKAGE_VERSION + ")", 0), 0U)
        << changelog.output;

    // The manual page's header names the version the build was made from.
    const std::string version =
        std::string(DEMO_PACKAGE_VERSION).substr(0, std::string(DEMO_PACKAGE_VERSION).rfind('-'));
    const ShellResult page =
        run_shell("gzip -dc " + shell_quote((root / "usr/share/man/man6/teapot-demo.6.gz").string()) +
                  " | grep '^\\.TH'");
    EXPECT_NE(page.output.find("\"teapot-demo " + version + "\""), std::string::npos) << page.output;
    EXPECT_EQ(page.output.find('@'), std::string::npos) << "left unconfigured: " << page.output;
}

namespace {

// The symbols an object file or program defines itself (not weak ones,
// which inline functions leave in every object that uses them).
std::set<std::string> strong_symbols(const std::string& nm_output)
{
    std::set<std::string> names;
    for (const auto& line : lines_of(nm_output)) {
        std::istringstream words(line);
        std::string name, type;
        if (words >> name >> type && std::string("TtDdBbRr").find(type) != std::string::npos) {
            names.insert(name);
        }
    }
    return names;
}

// Code that Dear ImGui's objects carry inside them, told by its symbols
// (demangled), and how the copyright file must name it once linked in.
struct CarriedCode {
    const char* symbol;
    const char* named_as;
};

const CarriedCode CARRIED_CODE[] = {
    {"ImStb::", "imstb_textedit.h"},          // stb_textedit, in imgui_widgets.cpp
    {"stb__lit(", "stb.h"},                   // the font data's decompression, in imgui_draw.cpp
    {"proggy_clean_ttf", "ProggyClean"},      // the built-in font
    {"stbtt_InitFont", "imstb_truetype.h"},   // in libstb0 on Debian, not linked in
    {"stbrp_pack_rects", "imstb_rectpack.h"}, // the same
};

} // namespace

// Every object of Debian's static libimgui that the linked program holds
// code of is named by the copyright file, and so is the code those objects
// carry from elsewhere. Read off the program of the test build, which the
// package's stripped one is linked like.
TEST_F(Package, CopyrightNamesEveryBodyOfCodeLinkedIntoTheProgram)
{
    const std::string copyright = read_text(root / "usr/share/doc/teapot-demo/copyright");
    const ShellResult linked = run_shell("nm -P --defined-only " + shell_quote(DEMO_BINARY));
    ASSERT_EQ(linked.status, 0) << linked.output;
    const std::set<std::string> in_program = strong_symbols(linked.output);

    const ShellResult libdir = run_shell("pkg-config --variable=libdir imgui");
    ASSERT_EQ(libdir.status, 0) << libdir.output;
    const fs::path archive = fs::path(trim(libdir.output)) / "libimgui.a";
    const ShellResult members = run_shell("ar t " + shell_quote(archive.string()));
    ASSERT_EQ(members.status, 0) << members.output;
    int linked_members = 0;
    for (const auto& member : lines_of(members.output)) {
        const ShellResult defined =
            run_shell("ar p " + shell_quote(archive.string()) + " " + shell_quote(member) +
                      " > member.o && nm -P --defined-only member.o; rm -f member.o");
        const std::set<std::string> own = strong_symbols(defined.output);
        const bool is_linked = std::any_of(own.begin(), own.end(), [&](const std::string& name) {
            return name.rfind("_Z", 0) == 0 && in_program.count(name) == 1;
        });
        if (!is_linked) {
            continue;
        }
        ++linked_members;
        // Debian's source package keeps the backends in their own directory.
        const std::string stem = member.substr(0, member.rfind('.'));
        const std::string source = (stem.rfind("imgui_impl_", 0) == 0 ? "backends/" : "") + stem + ".cpp";
        EXPECT_NE(copyright.find(source), std::string::npos)
            << "the program holds code of " << source << " (" << member
            << "), which the copyright file does not name";
    }
    EXPECT_GE(linked_members, 4) << "found too little of Dear ImGui in " << DEMO_BINARY;

    const ShellResult demangled = run_shell("nm -C --defined-only " + shell_quote(DEMO_BINARY));
    for (const CarriedCode& code : CARRIED_CODE) {
        SCOPED_TRACE(code.symbol);
        if (demangled.output.find(code.symbol) != std::string::npos) {
            EXPECT_NE(copyright.find(code.named_as), std::string::npos)
                << "the program holds " << code.symbol << "..., which the copyright file does not name as "
                << code.named_as;
        }
    }
    // Each licence that a Files paragraph names has a paragraph of its own.
    for (const char* licence : {"Expat", "public-domain"}) {
        EXPECT_NE(copyright.find(std::string("\nLicense: ") + licence + "\n "), std::string::npos) << licence;
    }
}

namespace {

// The release build, as the README tells users to make it, configured and
// built in `dir` and packed there; returns the .deb.
fs::path release_package(const fs::path& dir)
{
    const ShellResult built =
        run_shell("cmake -S " + shell_quote(DEMO_SOURCE_DIR) + " --preset release -B " +
                  shell_quote(dir.string()) + " >/dev/null && cmake --build " + shell_quote(dir.string()) +
                  " -j \"${CMAKE_BUILD_PARALLEL_LEVEL:-4}\" >/dev/null && cd " + shell_quote(dir.string()) +
                  " && cpack -G DEB");
    EXPECT_EQ(built.status, 0) << built.output;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".deb") {
            return entry.path();
        }
    }
    ADD_FAILURE() << "no .deb in " << dir << "\n" << built.output;
    return {};
}

} // namespace

// Different build directories and times, the same commit: the same bytes.
TEST(ReleasePackage, TwoBuildsOfOneCommitAreByteIdentical)
{
    const ScratchDir scratch("package-e2e");
    const fs::path first = release_package(scratch.path() / "first");
    const fs::path second = release_package(scratch.path() / "second-build");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    const ShellResult same =
        run_shell("cmp " + shell_quote(first.string()) + " " + shell_quote(second.string()));
    EXPECT_EQ(same.status, 0) << same.output
                              << run_shell("cd " + shell_quote(scratch.path().string()) + " && dpkg-deb -c " +
                                           shell_quote(first.string()) + " > a.txt && dpkg-deb -c " +
                                           shell_quote(second.string()) + " > b.txt; diff a.txt b.txt")
                                     .output;
}

// Debian's hardening, as hardening-check reads it off the packed program.
TEST(ReleasePackage, ProgramHasDebiansHardening)
{
    const ScratchDir scratch("package-e2e");
    const fs::path deb = release_package(scratch.path() / "build");
    ASSERT_FALSE(deb.empty());
    const fs::path root = scratch.path() / "root";
    ASSERT_EQ(run_shell("dpkg -x " + shell_quote(deb.string()) + " " + shell_quote(root.string())).status, 0);
    const ShellResult check =
        run_shell("hardening-check " + shell_quote((root / "usr/bin/teapot-demo").string()));
    for (const char* feature : {"Position Independent Executable", "Stack protected",
                                "Fortify Source functions", "Read-only relocations", "Immediate binding"}) {
        EXPECT_NE(check.output.find(std::string(" ") + feature + ": yes"), std::string::npos)
            << feature << "\n"
            << check.output;
    }
}
