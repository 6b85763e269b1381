// The command line of the built program: every -geometry X accepts places
// and sizes the main window as X defines it, one X rejects ends the program
// with one line and status 2 (before it opens a display, where the screen
// is not needed to tell), and --help and --version answer without any
// display at all, as GNU programs do. And how it is started: with standard
// descriptors closed or a reader that went away, under a memory limit.
#include "controls.h"
#include "demo.h"
#include "shell.h"
#include "usage_table.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The test's Xvfb screen (see display.cpp).
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 1024;

// Everything in the file at `path`; "" while there is none.
std::string read_text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program's own lines of `text`, without the leak checker's list of
// the suppressions it used, which the sanitizer build appends at exit.
std::vector<std::string> program_lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (const std::string& line : lines_of(text)) {
        if (line.rfind("-----", 0) == 0) {
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

struct AcceptedGeometry {
    const char* name;
    const char* value;
    Box expected; // the main window's client area on the screen
};

void PrintTo(const AcceptedGeometry& g, std::ostream* os)
{
    *os << g.value;
}

// What X defines: a part left out keeps the program's default (640x480 at
// 0,0); a "-" offset is from the right or bottom edge of the screen.
const AcceptedGeometry ACCEPTED[] = {
    {"PositionOnly", "+100+100", box_at(100, 100, 640, 480)},
    {"BottomRightCorner", "-0-0", box_at(SCREEN_WIDTH - 640, SCREEN_HEIGHT - 480, 640, 480)},
    {"XOffsetOnly", "+100", box_at(100, 0, 640, 480)},
    {"SizeOnly", "800x600", box_at(0, 0, 800, 600)},
    {"WidthOnly", "500", box_at(0, 0, 500, 480)},
    {"HeightOnly", "x300", box_at(0, 0, 640, 300)},
    {"WithEqualsSign", "=320x240+10+20", box_at(10, 20, 320, 240)},
    {"CapitalX", "320X240+10+20", box_at(10, 20, 320, 240)},
    {"CapitalXFirst", "X200", box_at(0, 0, 640, 200)},
    {"NegativeOffsets", "320x240-10-20", box_at(SCREEN_WIDTH - 320 - 10, SCREEN_HEIGHT - 240 - 20, 320, 240)},
    {"LargestPlaceOnTheScreen", "10x10+1270+1014", box_at(1270, 1014, 10, 10)},
    {"ManyLeadingZeros", "+0+000000000000000000000000000100", box_at(0, 100, 640, 480)},
};

class GeometryAccepted : public testing::TestWithParam<AcceptedGeometry> {};

TEST_P(GeometryAccepted, PlacesAndSizesTheMainWindowAsXDefinesIt)
{
    Demo demo({"-geometry", GetParam().value});
    ASSERT_TRUE(demo.wait_until_shown());
    EXPECT_EQ(demo.x.geometry(demo.main_window), GetParam().expected);
    EXPECT_TRUE(demo.process.running());
}

INSTANTIATE_TEST_SUITE_P(CommandLine, GeometryAccepted, testing::ValuesIn(ACCEPTED),
                         [](const auto& info) { return std::string(info.param.name); });

// The program run through the shell with DISPLAY unset: reaching glutInit
// would end it with freeglut's "failed to open display" and status 1.
ShellResult run_without_display(const std::string& args, const std::string& streams)
{
    return run_shell("env -u DISPLAY " + shell_quote(DEMO_BINARY) + " " + args + " " + streams);
}

constexpr const char* STDERR_ONLY = "2>&1 >/dev/null";
constexpr const char* STDOUT_ONLY = "2>/dev/null";

struct RejectedGeometry {
    const char* name;
    const char* value;
};

void PrintTo(const RejectedGeometry& g, std::ostream* os)
{
    *os << '"' << g.value << '"';
}

// X's geometry grammar refuses the first six; the next two ask for no pixels; the
// rest hold a number beyond the 16 bits X keeps, or one that wraps a 32-bit
// int (and Xlib's negation of INT_MIN) while it is read.
const RejectedGeometry REJECTED[] = {
    {"Word", "garbage"},
    {"Empty", ""},
    {"WidthThenX", "640x"},
    {"TrailingSign", "640x480+"},
    {"LeadingSpace", " 640x480"},
    {"EqualsAlone", "="},
    {"ZeroSize", "0x0"},
    {"ZeroHeight", "640x0+10+10"},
    {"XOffsetPastInt", "+2147483648+0"},
    {"BothOffsetsIntMin", "-2147483648-2147483648"},
    {"YOffsetPastInt", "-0+2147483649"},
    {"WidthUnsignedMax", "4294967295x10"},
    {"WidthPastUnsigned", "4294967296x10"},
    {"HeightPastUnsigned", "10x4294967296"},
    {"WidthPastX", "32768x10"},
    {"XOffsetPastX", "+32768+0"},
    {"NegativeYOffsetPastX", "+0-32768"},
    {"FarOffTheScreen", "-99999-99999"},
};

class GeometryRejected : public testing::TestWithParam<RejectedGeometry> {};

TEST_P(GeometryRejected, GivesOneLineAndStatusTwoBeforeOpeningADisplay)
{
    const std::string value = GetParam().value;
    const ShellResult r = run_without_display("-geometry " + shell_quote(value), STDERR_ONLY);
    EXPECT_EQ(r.status, 2) << r.output;
    ASSERT_FALSE(r.output.empty());
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "not one line: " << r.output;
    EXPECT_NE(r.output.find("-geometry \"" + value + "\""), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, GeometryRejected, testing::ValuesIn(REJECTED),
                         [](const auto& info) { return std::string(info.param.name); });

// A value from the command line said back, by the program or by freeglut
// through it, is one printable line: a newline and a terminal's escape
// come out as '?', and a long value is cut.
TEST(CommandLine, OutsideTextIsSaidOnOnePrintableLine)
{
    const struct {
        std::string args;
        int status;
        std::string said; // a part of the line
    } cases[] = {
        {"-geometry " + shell_quote("10x10\n\x1b[31m"), 2, "-geometry \"10x10??[31m\""},
        {"-geometry " + shell_quote(std::string(100, '1') + "\n"), 2,
         "-geometry \"" + std::string(40, '1') + "...\""},
        {"-display " + shell_quote("no\n\x1b[31mdisplay"), 1, "no??[31mdisplay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult r = run_without_display(c.args, STDERR_ONLY);
        EXPECT_EQ(r.status, c.status) << r.output;
        ASSERT_FALSE(r.output.empty());
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "not one line: " << r.output;
        for (char ch : r.output.substr(0, r.output.size() - 1)) {
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7F)
                << "byte " << static_cast<int>(static_cast<unsigned char>(ch)) << " in: " << r.output;
        }
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
}

// An option of freeglut's that takes a value, last on the line: one line
// of the program's and status 2 before any display is opened, as every
// value X cannot read, not freeglut's own word and status 1.
TEST(CommandLine, OptionWithoutItsValueGivesOneLineAndStatusTwoBeforeOpeningADisplay)
{
    const struct {
        const char* args;
        const char* line; // how the line starts
    } cases[] = {
        {"-geometry", "teapot-demo: -geometry needs a value: expected WIDTHxHEIGHT+X+Y"},
        {"-display", "teapot-demo: -display needs a value: the X display to open"},
        {"-geometry 10x10 -display", "teapot-demo: -display needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult r = run_without_display(c.args, STDERR_ONLY);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_EQ(r.output.rfind(c.line, 0), 0U) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "not one line: " << r.output;
    }
}

// `text` with every run of blanks and line ends made one space, so a
// statement is found however a page breaks its lines.
std::string one_line(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            if (!out.empty() && out.back() != ' ') {
                out += ' ';
            }
        } else {
            out += c;
        }
    }
    return out;
}

// The pages that state how the program ends, as a reader sees them: the
// manual page rendered as man does it (plain ASCII, no hyphenation), the
// troubleshooting page as it is written.
std::string page_text(const std::string& page)
{
    if (page == "man") {
        const ShellResult r =
            run_shell("groff -man -dAD=l -rHY=0 -Tascii -P-cbou " + shell_quote(DEMO_MANUAL_PAGE) + " 2>&1");
        return r.status == 0 ? one_line(r.output) : "groff failed: " + r.output;
    }
    return one_line(read_text(std::string(DEMO_SOURCE_DIR) + "/" + page));
}

// What a page says of how the program ends, and how it does end.
struct StatedExit {
    const char* name;
    const char* args;      // after the program, on the test's display
    int status;            // the status the program ends with
    const char* said;      // part of what it prints on standard error, or ""
    const char* page;      // "man" for the manual page, else a file of the tree
    const char* statement; // what that page says of it, word for word
};

void PrintTo(const StatedExit& e, std::ostream* os)
{
    *os << e.name;
}

// The test's Xvfb, as most X servers, refuses indirect GLX contexts.
const StatedExit STATED_EXITS[] = {
    {"HelpOnTheManualPage", "--help", 0, "", "man", "0 after --help or --version"},
    {"DisplayWithoutValue", "-display", 2, "teapot-demo: -display needs a value", "man",
     "2 when -display or -geometry comes without its value"},
    {"GeometryWithoutValue", "-geometry", 2, "teapot-demo: -geometry needs a value", "man",
     "2 when -display or -geometry comes without its value"},
    {"GeometryXCannotRead", "-geometry 10x", 2, "teapot-demo: bad -geometry", "man",
     "and when -geometry is given a value X cannot read"},
    {"DisplayThatCannotOpen", "-display :2147483647", 1, "failed to open display", "man",
     "freeglut ends the program with status 1 when it cannot open the display"},
    {"IndirectOnTheManualPage", "-indirect", 1, "", "man",
     "status 1 when it cannot open the display or create a window (as with -indirect on an X server that "
     "refuses indirect rendering)"},
    {"IndirectInTroubleshooting", "-indirect", 1,
     "): Unable to create OpenGL 1.0 context (flags 0, profile 0)\n", "docs/troubleshooting.md",
     "ends at once with status 1 after freeglut's one line, `freeglut (teapot-demo): Unable to create OpenGL "
     "1.0 context (flags 0, profile 0)`"},
};

class StatedExitStatus : public testing::TestWithParam<StatedExit> {};

TEST_P(StatedExitStatus, IsTheOneThePagesGive)
{
    const StatedExit& e = GetParam();
    // A deadline in case an X server takes what this one refuses and the
    // program opens its windows; it is then killed, which the status says.
    const ShellResult r =
        run_shell("timeout -s KILL 60 " + shell_quote(DEMO_BINARY) + " " + e.args + " 2>&1 >/dev/null");
    EXPECT_NE(r.status, 128 + SIGKILL) << "still running after 60 s: " << e.args;
    EXPECT_EQ(r.status, e.status) << r.output;
    EXPECT_NE(r.output.find(e.said), std::string::npos) << "it printed instead:\n" << r.output;
    EXPECT_NE(page_text(e.page).find(e.statement), std::string::npos)
        << e.page << " no longer says: " << e.statement;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, StatedExitStatus, testing::ValuesIn(STATED_EXITS),
                         [](const auto& info) { return std::string(info.param.name); });

// A value whose numbers X holds, but whose window freeglut would place
// beyond the 16 bits X keeps for a place once it has worked a "-" offset
// out from the screen's far edge: X would wrap it elsewhere. Said with the
// place freeglut worked out, status 2, no window opened.
struct PlaceBeyondX {
    const char* name;
    const char* value;
    const char* said; // the place as the line names it
};

void PrintTo(const PlaceBeyondX& p, std::ostream* os)
{
    *os << p.value;
}

const PlaceBeyondX PLACES_BEYOND_X[] = {
    {"FarFromTheRightEdgeOutwards", "10x10--32767+0", "10x10 main window at +34037+0"},
    {"FarFromTheBottomEdgeOutwards", "10x10+0--32000", "10x10 main window at +0+33014"},
    {"FarEdgePastX", "10x10+32767+0", "10x10 main window at +32767+0"},
    {"WideWindowFarLeft", "32767x10-32767+0", "32767x10 main window at -64254+0"},
};

class GeometryBeyondX : public testing::TestWithParam<PlaceBeyondX> {};

TEST_P(GeometryBeyondX, GivesOneLineWithThePlaceAndStatusTwo)
{
    const ScratchDir scratch;
    const std::string err_path = (scratch.path() / "stderr").string();
    ChildProcess process(DEMO_BINARY, {"-geometry", GetParam().value}, err_path);
    const auto status = process.wait_exit(SHOW_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "still running; stderr:\n" << read_text(err_path);
    EXPECT_EQ(exit_code(*status), 2) << read_text(err_path);
    const std::vector<std::string> lines = program_lines(read_text(err_path));
    ASSERT_EQ(lines.size(), 1U) << read_text(err_path);
    EXPECT_EQ(lines[0].rfind(std::string("teapot-demo: bad -geometry \"") + GetParam().value + "\"", 0), 0U)
        << lines[0];
    EXPECT_NE(lines[0].find(GetParam().said), std::string::npos) << lines[0];
    XConnection x;
    EXPECT_FALSE(x.find_window("GLUT test").has_value()) << "a main window opened";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, GeometryBeyondX, testing::ValuesIn(PLACES_BEYOND_X),
                         [](const auto& info) { return std::string(info.param.name); });

// A place X can hold but that shows no part of the window on the screen.
struct OffScreenPlace {
    const char* name;
    const char* value;
    const char* said; // what stderr names: the window's size and place
};

void PrintTo(const OffScreenPlace& p, std::ostream* os)
{
    *os << p.value;
}

// The screen they are compared with is freeglut's, the test's Xvfb screen; a
// "-" offset is from its far edge.
const OffScreenPlace OFF_SCREEN[] = {
    {"BeyondTheBottomRight", "+5000+5000", "640x480 main window at +5000+5000"},
    {"JustPastTheRightEdge", "+1280+0", "640x480 main window at +1280+0"},
    {"FarestLeftAndUp", "-32767-32767", "640x480 main window at -32127-32223"},
    {"AboveTheTop", "100x100+0-1024", "100x100 main window at +0-100"},
};

class GeometryOffScreen : public testing::TestWithParam<OffScreenPlace> {};

TEST_P(GeometryOffScreen, IsSaidOnceAndTheProgramRunsUntilExit)
{
    const OffScreenPlace& place = GetParam();
    const ScratchDir scratch;
    const std::string err_path = (scratch.path() / "stderr").string();
    const LayoutFile layout; // the program reports where its controls are
    ChildProcess process(DEMO_BINARY, {"-geometry", place.value}, err_path);
    XConnection x;
    const auto panel = x.wait_for_window("GLUI test", SHOW_DEADLINE);
    ASSERT_TRUE(panel.has_value()) << "no panel; the program " << (process.running() ? "runs" : "ended");
    std::optional<PanelControls> controls;
    std::string why;
    ASSERT_TRUE(wait_until([&] { return (controls = controls_from_layout(layout.read(), &why)).has_value(); },
                           SHOW_DEADLINE))
        << why;
    // The panel is built after the main window, so the line is written by now.
    const std::vector<std::string> said = lines_of(read_text(err_path));
    ASSERT_EQ(said.size(), 1U) << read_text(err_path);
    EXPECT_NE(said[0].find(place.said), std::string::npos) << said[0];
    const std::string screen = std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT) + " screen";
    EXPECT_NE(said[0].find(screen), std::string::npos) << said[0];

    x.click(*panel, centre_x(controls->exit), centre_y(controls->exit));
    const auto status = process.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "still running after Exit";
    EXPECT_EQ(exit_code(*status), 0);
    // Said once in the whole run (the sanitizers may add their report at
    // the exit).
    const std::vector<std::string> lines = lines_of(read_text(err_path));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("teapot-demo:", 0) == 0; }),
              1)
        << read_text(err_path);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, GeometryOffScreen, testing::ValuesIn(OFF_SCREEN),
                         [](const auto& info) { return std::string(info.param.name); });

// A size past what the renderer draws is cut before the window opens (to
// 5760x5760 at most: no more pixels than an 8K screen), and the window is
// judged where it opens at that size: 8000 pixels from x = -6000 would
// reach onto the screen, the 5760 it opens at do not.
TEST(CommandLine, WindowCutToTheRendererIsSaidOffTheScreenAtTheSizeItOpens)
{
    const ScratchDir scratch;
    const std::string err_path = (scratch.path() / "stderr").string();
    ChildProcess process(DEMO_BINARY, {"-geometry", "8000x8000+-6000+0"}, err_path);
    XConnection x;
    ASSERT_TRUE(x.wait_for_window("GLUI test", SHOW_DEADLINE).has_value())
        << "no panel; the program " << (process.running() ? "runs" : "ended");
    const std::vector<std::string> lines = program_lines(read_text(err_path));
    int width = 0;
    int height = 0;
    for (const std::string& line : lines) {
        const auto at = line.find("; shrinking it to ");
        if (at != std::string::npos) {
            EXPECT_EQ(std::sscanf(line.c_str() + at + 18, "%dx%d", &width, &height), 2) << line;
        }
    }
    ASSERT_GT(width, 0) << "no shrinking line: " << read_text(err_path);
    ASSERT_LE(width, 6000) << "a renderer that draws this much leaves the window on the screen";
    const std::string said = "teapot-demo: the " + std::to_string(width) + "x" + std::to_string(height) +
                             " main window at -6000+0 lies wholly outside the " +
                             std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT) + " screen";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), said), 1) << read_text(err_path);
    EXPECT_TRUE(process.running());
}

// --help, the manual page and README give the Speed range from the one
// table; it must be the range the program's spinner keeps.
TEST(CommandLine, UsageTableGivesTheProgramsSpeedLimits)
{
    std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/data/usage.txt");
    std::stringstream table;
    table << in.rdbuf();
    const std::string range = std::to_string(SPEED_MIN) + ".." + std::to_string(SPEED_MAX);
    const std::string words = std::to_string(SPEED_MIN) + " to " + std::to_string(SPEED_MAX);
    for (const std::string& said : {words, "clamped to " + range}) {
        EXPECT_NE(table.str().find(said), std::string::npos)
            << "data/usage.txt does not say \"" << said << "\", the range of SPEED_MIN and SPEED_MAX";
    }
}

// The panel opens at x = 660 whatever the screen: on a 640x480 one (no
// window manager to move it) it is wholly off the screen, which is said
// once, as the main window's is; the main window itself is on the screen
// and says nothing, and Esc still ends the program with status 0.
TEST(CommandLine, PanelWhollyOffASmallScreenIsSaidOnce)
{
    // The test's own Xvfb, shrunk for this test alone.
    const ShellResult shrunk = run_shell("xrandr --output screen --off --fb 640x480");
    ASSERT_EQ(shrunk.status, 0) << shrunk.output;
    const ScratchDir scratch;
    const std::string err_path = (scratch.path() / "stderr").string();
    ChildProcess process(DEMO_BINARY, {}, err_path);
    XConnection x;
    const auto panel = x.wait_for_window("GLUI test", SHOW_DEADLINE);
    ASSERT_TRUE(panel.has_value()) << "no panel; the program " << (process.running() ? "runs" : "ended");
    const auto main_window = x.wait_for_window("GLUT test", SHOW_DEADLINE);
    ASSERT_TRUE(main_window.has_value());
    const std::string line = "glui (teapot-demo): the ";
    ASSERT_TRUE(
        wait_until([&] { return read_text(err_path).find(line) != std::string::npos; }, SHOW_DEADLINE))
        << "nothing said of the panel; stderr:\n"
        << read_text(err_path);
    const std::vector<std::string> said = program_lines(read_text(err_path));
    ASSERT_EQ(said.size(), 1U) << read_text(err_path);
    EXPECT_NE(said[0].find("panel window \"GLUI test\" at +660+0 lies wholly outside the 640x480 screen"),
              std::string::npos)
        << said[0];

    x.focus(*main_window);
    x.move_pointer(*main_window, 320, 240);
    x.tap(XK_Escape);
    const auto status = process.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "still running after Esc";
    EXPECT_EQ(exit_code(*status), 0);
    EXPECT_EQ(program_lines(read_text(err_path)).size(), 1U) << read_text(err_path);
}

// How the program is started, through the shell: "$0" is the program and
// "$1" a file for its exit status. A warning is due in each (GLUI_SCALE
// refused): with 2 closed, the X connection would take it and the warning
// would go into the X protocol, a hang; a pipe whose reader went away
// would end the program with SIGPIPE before a window opened.
struct Start {
    const char* name;
    const char* command;
};

void PrintTo(const Start& s, std::ostream* os)
{
    *os << s.command;
}

const Start STARTS[] = {
    {"StandardErrorClosed", "GLUI_SCALE=2x \"$0\" 2>&-; echo $? >\"$1\""},
    {"AllThreeClosed", "GLUI_SCALE=2x \"$0\" <&- >&- 2>&-; echo $? >\"$1\""},
    {"StandardErrorClosedAndOffTheScreen", "\"$0\" -geometry +5000+5000 2>&-; echo $? >\"$1\""},
    {"StandardErrorAPipeWithoutReader", "{ GLUI_SCALE=2x \"$0\"; echo $? >\"$1\"; } 2>&1 | true"},
};

class StartedWith : public testing::TestWithParam<Start> {};

TEST_P(StartedWith, TheProgramOpensBothWindowsAndExitEndsItWithStatusZero)
{
    const ScratchDir scratch;
    const std::string status_path = (scratch.path() / "status").string();
    const LayoutFile layout; // where the program says its controls are, once drawn
    ChildProcess shell("/bin/sh", {"-c", GetParam().command, DEMO_BINARY, status_path});
    XConnection x;
    const auto panel = x.wait_for_window("GLUI test", SHOW_DEADLINE);
    ASSERT_TRUE(panel.has_value()) << "no panel; the program " << (shell.running() ? "runs" : "ended");
    std::vector<ReportedPart> reported;
    ASSERT_TRUE(wait_until([&] { return !(reported = layout.read()).empty(); }, SHOW_DEADLINE))
        << "the panel was never drawn";
    std::string why;
    const std::optional<PanelControls> controls = controls_from_layout(reported, &why);
    ASSERT_TRUE(controls.has_value()) << why;
    x.click(*panel, centre_x(controls->exit), centre_y(controls->exit));
    ASSERT_TRUE(shell.wait_exit(CHANGE_DEADLINE).has_value()) << "still running after Exit";
    EXPECT_EQ(read_text(status_path), "0\n");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, StartedWith, testing::ValuesIn(STARTS),
                         [](const auto& info) { return std::string(info.param.name); });

// Under an address-space limit (ulimit -v, KiB) the program runs, or ends
// with one clear first line: its own word with status 1 when its own
// allocations, Dear ImGui's or FreeType's fail (never a font "cannot be
// read"), freeglut's when the GL driver refuses a context, the program's
// when the driver stops answering, or, when the driver crashes on an
// allocation it did not check, the program's line before the crash (after
// LLVM's or glibc's word on what they found). Where each limit falls depends on the
// machine's cores (llvmpipe starts a thread for each), so the table spans the range.
const long MEMORY_LIMITS_KIB[] = {300000, 400000, 500000, 600000, 700000, 800000, 1000000};

class MemoryLimit : public testing::TestWithParam<long> {};

TEST_P(MemoryLimit, TheProgramRunsOrEndsWithOneClearLine)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any of these limits";
#endif
    const ScratchDir scratch;
    const std::string err_path = (scratch.path() / "stderr").string();
    const LayoutFile layout; // written once the panel has drawn a frame
    ChildProcess process("/bin/sh", {"-c", "ulimit -v \"$2\" && exec \"$0\" 2>\"$1\"", DEMO_BINARY, err_path,
                                     std::to_string(GetParam())});
    XConnection x;
    const auto panel_drawn = [&] { return !layout.read().empty(); };
    ASSERT_TRUE(wait_until([&] { return !process.running() || panel_drawn(); }, SHOW_DEADLINE))
        << "neither ended nor showed its panel (" << (x.find_window("GLUI test") ? "a panel" : "no panel")
        << " window, " << (x.find_window("GLUT test") ? "a" : "no") << " main window); stderr:\n"
        << read_text(err_path);
    const auto status = process.wait_exit(0ms);
    if (!status.has_value()) {
        return; // it runs, and is ended with the test
    }
    const std::string errors = read_text(err_path);
    EXPECT_EQ(errors.find("cannot be read"), std::string::npos) << errors;
    // One word of the program's (or freeglut's), whoever else spoke: LLVM
    // and glibc may say first what they found.
    std::vector<std::string> words;
    for (const std::string& line : program_lines(errors)) {
        if (line.rfind("teapot-demo: ", 0) == 0 || line.rfind("glui (teapot-demo): ", 0) == 0 ||
            line.rfind("freeglut (", 0) == 0) {
            words.push_back(line);
        }
    }
    ASSERT_EQ(words.size(), 1U) << "ended with " << exit_code(*status) << "; stderr:\n" << errors;
    const std::string& word = words[0];
    if (WIFSIGNALED(*status)) {
        const std::string said = "teapot-demo: " + std::string(strsignal(WTERMSIG(*status))) +
                                 " with the address space limited to " + std::to_string(GetParam()) + " KiB";
        EXPECT_EQ(word.rfind(said, 0), 0U) << "ended by signal " << WTERMSIG(*status) << "; stderr:\n"
                                           << errors;
        return;
    }
    EXPECT_EQ(exit_code(*status), 1) << errors;
    const bool known =
        word.rfind("teapot-demo: out of memory", 0) == 0 ||
        word.rfind("glui (teapot-demo): out of memory", 0) == 0 ||
        word.rfind("teapot-demo: no answer from the GL driver", 0) == 0 ||
        (word.rfind("freeglut (", 0) == 0 && word.find("Unable to create") != std::string::npos);
    EXPECT_TRUE(known) << errors;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, MemoryLimit, testing::ValuesIn(MEMORY_LIMITS_KIB),
                         [](const auto& info) { return "Kib" + std::to_string(info.param); });

// Out of memory, as the user sees it: stderr holds the program's one line
// naming memory and nothing else, at status 1; no fontconfig warning, no
// Mesa loader line, no freeglut word. Mesa's "failed to load driver" cannot
// be quieted, and may come first. A crash in the driver is the program's
// line naming memory, then the signal's own end (LLVM or glibc may speak
// first). Or the program runs, having said nothing.
const long OUT_OF_MEMORY_KIB[] = {50000, 100000, 150000, 200000, 400000, 800000, 1300000, 1500000};

class OutOfMemory : public testing::TestWithParam<long> {};

TEST_P(OutOfMemory, IsSaidInTheProgramsOneLine)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any of these limits";
#endif
    const ScratchDir scratch;
    const std::string err_path = (scratch.path() / "stderr").string();
    const LayoutFile layout; // written once the panel has drawn a frame
    ChildProcess process("/bin/sh", {"-c", "ulimit -v \"$2\" && exec \"$0\" 2>\"$1\"", DEMO_BINARY, err_path,
                                     std::to_string(GetParam())});
    const auto panel_drawn = [&] { return !layout.read().empty(); };
    ASSERT_TRUE(wait_until([&] { return !process.running() || panel_drawn(); }, SHOW_DEADLINE))
        << "waited for the program to end or show its panel; stderr:\n"
        << read_text(err_path);
    const auto status = process.wait_exit(0ms);
    const std::string errors = read_text(err_path);
    if (!status.has_value()) {
        EXPECT_EQ(errors, "") << "it runs"; // and is ended with the test
        return;
    }
    std::vector<std::string> lines = program_lines(errors);
    ASSERT_FALSE(lines.empty()) << "ended with " << exit_code(*status) << " and said nothing";
    const std::string word = lines.back();
    lines.pop_back();
    const std::string limited = "with the address space limited to " + std::to_string(GetParam()) + " KiB";
    if (WIFSIGNALED(*status)) {
        const std::string said = "teapot-demo: " + std::string(strsignal(WTERMSIG(*status))) + " " + limited;
        const bool found = word.rfind(said, 0) == 0 ||
                           std::any_of(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.rfind(said, 0) == 0; });
        EXPECT_TRUE(found) << "ended by signal " << WTERMSIG(*status) << "; stderr:\n" << errors;
        return;
    }
    EXPECT_EQ(exit_code(*status), 1) << errors;
    const bool names_memory =
        (word.rfind("teapot-demo: ", 0) == 0 || word.rfind("glui (teapot-demo): ", 0) == 0) &&
        word.find("memory") != std::string::npos;
    EXPECT_TRUE(names_memory) << "the last line names no memory; stderr:\n" << errors;
    for (const std::string& line : lines) {
        EXPECT_EQ(line, "libGL error: failed to load driver: swrast") << "stderr:\n" << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, OutOfMemory, testing::ValuesIn(OUT_OF_MEMORY_KIB),
                         [](const auto& info) { return "Kib" + std::to_string(info.param); });

TEST(CommandLine, HelpPrintsTheUsageAndExitsZeroWithoutADisplay)
{
    const ShellResult out = run_without_display("--help", STDOUT_ONLY);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.output.rfind("Usage: teapot-demo", 0), 0U) << out.output;
    // Every key, control and option of the one table, and so every freeglut
    // option the manual page lists.
    const std::vector<std::string> names = usage_table_names(DEMO_SOURCE_DIR);
    EXPECT_GT(names.size(), 15U) << "data/usage.txt read wrong";
    for (const std::string& name : names) {
        // At the start of a line, its text after it or on the next line.
        const auto at = out.output.find("\n  " + name);
        const auto after = at + 3 + name.size();
        EXPECT_TRUE(at != std::string::npos && after < out.output.size() &&
                    (out.output[after] == ' ' || out.output[after] == '\n'))
            << "the usage does not list " << name;
    }
    for (const char* word :
         {"Esc, Q, q", "Page Up", "Start / Stop", "-geometry WxH+X+Y", "-iconic", "--version", "GLUI_SCALE",
          "Xft.dpi", "\"GLUI test\", the panel", "close button"}) {
        EXPECT_NE(out.output.find(word), std::string::npos) << "the usage does not mention " << word;
    }
    const ShellResult err = run_without_display("--help", STDERR_ONLY);
    EXPECT_EQ(err.output, "");
}

// GNU's rule for --help and --version alike.
TEST(CommandLine, EveryLineOfHelpAndVersionIsUnderEightyColumns)
{
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const ShellResult out = run_without_display(option, STDOUT_ONLY);
        ASSERT_EQ(out.status, 0);
        for (const std::string& line : lines_of(out.output)) {
            EXPECT_LT(line.size(), 80U) << line;
        }
    }
}

// The copyright line is LICENSE's, as in the package's copyright file.
std::string licence_copyright()
{
    std::ifstream licence(DEMO_SOURCE_DIR "/LICENSE");
    std::string line;
    while (std::getline(licence, line)) {
        if (line.rfind("Copyright (c) ", 0) == 0) {
            return line.substr(std::string("Copyright (c) ").size());
        }
    }
    return "";
}

TEST(CommandLine, VersionGivesTheVersionCopyrightLicenceAndNoWarrantyAndExitsZeroWithoutADisplay)
{
    const ShellResult out = run_without_display("--version", "2>&1");
    EXPECT_EQ(out.status, 0);
    const std::vector<std::string> lines = lines_of(out.output);
    ASSERT_EQ(lines.size(), 5U) << out.output;
    EXPECT_EQ(lines[0], "teapot-demo " DEMO_VERSION);
    ASSERT_NE(licence_copyright(), "") << "no copyright line in LICENSE";
    EXPECT_EQ(lines[1], "Copyright (C) " + licence_copyright());
    EXPECT_EQ(lines[2], "License MIT: <https://opensource.org/licenses/MIT>.");
    EXPECT_EQ(lines[3], "This is free software: you are free to change and redistribute it.");
    EXPECT_EQ(lines[4], "There is NO WARRANTY, to the extent permitted by law.");
}

struct FailedWrite {
    const char* name;
    const char* option;
    const char* stdout_to; // the shell's redirection of standard output
    const char* error;     // what strerror says
};

void PrintTo(const FailedWrite& f, std::ostream* os)
{
    *os << f.option << " " << f.stdout_to;
}

const FailedWrite FAILED_WRITES[] = {
    {"HelpToAFullDevice", "--help", ">/dev/full", "No space left on device"},
    {"VersionToAFullDevice", "--version", ">/dev/full", "No space left on device"},
    {"HelpToAClosedStdout", "--help", ">&-", "Bad file descriptor"},
};

class WriteFails : public testing::TestWithParam<FailedWrite> {};

// A write that fails is no success: one line on stderr, status 1.
TEST_P(WriteFails, IsReportedInOneLineWithStatusOne)
{
    const ShellResult r = run_without_display(GetParam().option, std::string("2>&1 ") + GetParam().stdout_to);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.output, std::string("teapot-demo: write error: ") + GetParam().error + "\n");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, WriteFails, testing::ValuesIn(FAILED_WRITES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpWinsAmongOtherArgumentsButNotAsTheValueOfAnOption)
{
    const ShellResult among = run_without_display("foo -sync --help", STDOUT_ONLY);
    EXPECT_EQ(among.status, 0);
    EXPECT_EQ(among.output.rfind("Usage: teapot-demo", 0), 0U) << among.output;
    // Here "--help" names a display, which freeglut then fails to open.
    const ShellResult as_value = run_without_display("-display --help", "2>&1");
    EXPECT_EQ(as_value.output.find("Usage:"), std::string::npos) << as_value.output;
    EXPECT_NE(as_value.status, 0);
}

} // namespace
