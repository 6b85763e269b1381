// The built program on desktops of different scales: the panel and its text
// grow with Xft.dpi, GLUI_SCALE overrides it, values that make no sense are
// ignored with a message, a machine without fonts still gets a working
// panel, and the main window's GL calls are the same at every scale.
#include "display.h"
#include "scaled_panel.h"
#include "shell.h"
#include "test_fonts.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr double SIZE_SLACK = 0.10; // the panel's size follows the scale within 10 %
constexpr int TEXT_INSET = 3;       // a button's border and a little of its fill, at scale 1

// Waits for both windows, then for the panel's size to settle at more than
// the one pixel it opens with.
testing::AssertionResult panel_shown(Demo& demo, Box* size)
{
    auto shown = demo.wait_until_shown();
    if (!shown) {
        return shown;
    }
    auto w = demo.x.wait_for_window("GLUI test", SHOW_DEADLINE);
    if (!w) {
        return testing::AssertionFailure() << "no panel window";
    }
    demo.panel_window = *w;
    Box last{};
    int same = 0;
    const bool settled = wait_until(
        [&] {
            const Box g = demo.x.geometry(demo.panel_window);
            same = g == last && g.width() > 1 ? same + 1 : 0;
            last = g;
            return same >= 3;
        },
        SHOW_DEADLINE);
    *size = last;
    if (!settled) {
        return testing::AssertionFailure() << "the panel's size never settled; last " << last;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult ratio_near(const char* what, double measured, double base, double expected)
{
    const double ratio = measured / base;
    if (std::abs(ratio - expected) <= expected * SIZE_SLACK) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << what << " " << measured << " is " << ratio << " times " << base << ", not about " << expected;
}

// Ends the program with Esc in its main window, as a person would.
testing::AssertionResult quit(Demo& demo)
{
    demo.tap_main(XK_Escape);
    const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
    if (!status || exit_code(*status) != 0) {
        return testing::AssertionFailure() << "Esc did not end the program with status 0";
    }
    return testing::AssertionSuccess();
}

// Thickness of the panel's first separator line, down the middle of the
// panel: the run of rows that differ from the background through the row
// where the program reports the separator (its box is one row at any
// scale). None without a reported separator, or no line drawn there.
int separator_rows(const Image& panel, const std::vector<ReportedPart>& layout)
{
    const auto separator = std::find_if(layout.begin(), layout.end(),
                                        [](const ReportedPart& p) { return p.kind == "separator"; });
    if (separator == layout.end()) {
        return 0;
    }
    const Rgb background = panel.at(1, 1);
    const int x = panel.width / 2;
    const auto drawn = [&](int y) {
        if (y < 0 || y >= panel.height) {
            return false;
        }
        const Rgb p = panel.at(x, y);
        return p.r != background.r || p.g != background.g || p.b != background.b;
    };
    int top = separator->box.top;
    int bottom = top - 1;
    while (drawn(bottom + 1)) {
        ++bottom;
    }
    while (bottom >= top && drawn(top - 1)) {
        --top;
    }
    return bottom - top + 1;
}

class Scale : public testing::Test {
  protected:
    // The panel at scale 1 on this display, with no resources and no GLUI_SCALE.
    void measure_base()
    {
        ScaledRun run("", nullptr, err("base"));
        ASSERT_TRUE(panel_shown(*run.demo, &base));
        ASSERT_TRUE(wait_for_scaled_panel(*run.demo, 1));
        PanelControls seen{};
        ASSERT_TRUE(see_scaled_controls(*run.demo, 1, &seen));
        base_text = text_height(run.demo->panel_picture(), seen.start_stop, TEXT_INSET);
        ASSERT_GT(base_text, 4);
        base_circle = seen.radio_2d.bottom - seen.radio_2d.top + 1;
        base_separator = separator_rows(run.demo->panel_picture(), run.demo->layout.read());
        ASSERT_GT(base_separator, 0) << "no separator line where the program reports its first separator";
        ASSERT_TRUE(quit(*run.demo));
    }
    std::string err(const std::string& name) const { return (scratch.path() / (name + ".stderr")).string(); }

    ScratchDir scratch{"scale-test"};
    // Every failure names the face the panel was drawn with.
    testing::ScopedTrace fonts{__FILE__, __LINE__, font_in_use()};
    Box base{};
    double base_text = 0;   // text height on Start / Stop, pixels
    int base_circle = 0;    // height of a radio circle, pixels
    int base_separator = 0; // thickness of a separator, pixels
};

TEST_F(Scale, XftDpiOf192DoublesThePanelItsTextAndKeepsItWorking)
{
    measure_base();
    ScaledRun run("Xft.dpi: 192", nullptr, err("run"));
    Demo& demo = *run.demo;
    Box g{};
    ASSERT_TRUE(panel_shown(demo, &g));
    EXPECT_TRUE(ratio_near("width", g.width(), base.width(), 2));
    EXPECT_TRUE(ratio_near("height", g.height(), base.height(), 2));
    EXPECT_EQ(g.left, base.left);
    EXPECT_EQ(g.top, base.top);
    ASSERT_TRUE(wait_for_scaled_panel(demo, 2));
    PanelControls seen{};
    ASSERT_TRUE(see_scaled_controls(demo, 2, &seen));
    EXPECT_TRUE(ratio_near("text height", text_height(demo.panel_picture(), seen.start_stop, 2 * TEXT_INSET),
                           base_text, 2));
    EXPECT_TRUE(ratio_near("radio circle", seen.radio_2d.bottom - seen.radio_2d.top + 1, base_circle, 2));
    EXPECT_EQ(separator_rows(demo.panel_picture(), demo.layout.read()), 2 * base_separator)
        << "the separator line is not twice as thick as at scale 1";
    EXPECT_EQ(read_text_file(err("run")), "");
    ASSERT_TRUE(demo.stop_animation());
    EXPECT_TRUE(quit(demo));
}

struct ScaleCase {
    const char* name;
    const char* resources; // the desktop's X resources
    const char* variable;  // GLUI_SCALE, or null for none
    double scale;          // the panel's size over its size at scale 1
    const char* message;   // what the program says on standard error, if anything
    Resources how = Resources::XRDB;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScaleSource : public Scale, public testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleSource, DecidesThePanelsSize)
{
    const ScaleCase& c = GetParam();
    measure_base();
    ScaledRun run(c.resources, c.variable, err("run"), c.how);
    Box g{};
    ASSERT_TRUE(panel_shown(*run.demo, &g));
    EXPECT_TRUE(ratio_near("width", g.width(), base.width(), c.scale));
    EXPECT_TRUE(ratio_near("height", g.height(), base.height(), c.scale));
    const std::string said = read_text_file(err("run"));
    if (c.message == nullptr) {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_EQ(said, std::string(c.message) + "\n");
    }
    EXPECT_TRUE(quit(*run.demo));
}

#define SCALE_IGNORED(value)                                                                                 \
    "glui (teapot-demo): GLUI_SCALE=\"" value "\" ignored: not a number from 0.5 to 4"
#define DPI_IGNORED(value) "glui (teapot-demo): Xft.dpi \"" value "\" ignored: not a number from 48 to 384"

// A GLUI_SCALE of 120 KB, which is said only in part.
const std::string HUGE_SCALE(std::size_t{120} * 1024, '1');

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleSource,
    testing::Values(
        ScaleCase{"xft_dpi_144", "Xft.dpi: 144", nullptr, 1.5, nullptr},
        ScaleCase{"xft_dpi_with_fraction", "Xft.dpi: 144.0", nullptr, 1.5, nullptr},
        ScaleCase{"variable_over_xft_dpi", "Xft.dpi: 192", "1.5", 1.5, nullptr},
        ScaleCase{"variable_alone", "", "2", 2, nullptr},
        ScaleCase{"word_ignored", "", "abc", 1, SCALE_IGNORED("abc")},
        ScaleCase{"too_large_ignored_for_xft_dpi", "Xft.dpi: 192", "100", 2, SCALE_IGNORED("100")},
        ScaleCase{"too_small_ignored", "", "0.25", 1, SCALE_IGNORED("0.25")},
        ScaleCase{"hexadecimal_ignored", "", "0x2", 1, SCALE_IGNORED("0x2")},
        ScaleCase{"hexadecimal_float_ignored", "", "0x1p1", 1, SCALE_IGNORED("0x1p1")},
        ScaleCase{"exponent_ignored", "", "2e0", 1, SCALE_IGNORED("2e0")},
        ScaleCase{"sign_ignored", "", "+2", 1, SCALE_IGNORED("+2")},
        ScaleCase{"empty_variable_ignored", "Xft.dpi: 192", "", 2, SCALE_IGNORED("")},
        ScaleCase{"variable_blank_before", "", " 2", 2, nullptr},
        ScaleCase{"variable_blank_after", "", "2 ", 2, nullptr},
        ScaleCase{"variable_tab_and_line_end", "", "\t2\n", 2, nullptr},
        ScaleCase{"variable_blanks_then_word", "", " 2 x", 1, SCALE_IGNORED(" 2 x")},
        ScaleCase{"variable_two_numbers", "", "2 2", 1, SCALE_IGNORED("2 2")},
        ScaleCase{"huge_variable_said_in_part", "", HUGE_SCALE.c_str(), 1,
                  SCALE_IGNORED("1111111111111111111111111111111111111111...")},
        ScaleCase{"xft_dpi_out_of_range", "Xft.dpi: 960", nullptr, 1, DPI_IGNORED("960")},
        ScaleCase{"xft_dpi_with_unit", "Xft.dpi: 96dpi", nullptr, 1, DPI_IGNORED("96dpi")},
        ScaleCase{"xft_dpi_word", "Xft.dpi: garbage", nullptr, 1, DPI_IGNORED("garbage")},
        ScaleCase{"xft_dpi_nan", "Xft.dpi: nan", nullptr, 1, DPI_IGNORED("nan")},
        ScaleCase{"xft_dpi_inf", "Xft.dpi: inf", nullptr, 1, DPI_IGNORED("inf")},
        ScaleCase{"xft_dpi_empty", "Xft.dpi:", nullptr, 1, DPI_IGNORED("")},
        // As a settings daemon writes the property, blanks and all;
        // the resource syntax's "\ " and "\<tab>" start a value with
        // a blank, its "\n" is a line end inside one.
        ScaleCase{"xft_dpi_blank_before", "Xft.dpi:\t\\ 192\n", nullptr, 2, nullptr, Resources::AS_WRITTEN},
        ScaleCase{"xft_dpi_blank_after", "Xft.dpi:\t192 \n", nullptr, 2, nullptr, Resources::AS_WRITTEN},
        ScaleCase{"xft_dpi_tab_and_line_end", "Xft.dpi:\t\\\t192\\n\n", nullptr, 2, nullptr,
                  Resources::AS_WRITTEN},
        ScaleCase{"xft_dpi_blanks_then_word", "Xft.dpi:\t\\ 192 x\n", nullptr, 1, DPI_IGNORED(" 192 x"),
                  Resources::AS_WRITTEN},
        ScaleCase{"xft_dpi_two_numbers", "Xft.dpi:\t192 192\n", nullptr, 1, DPI_IGNORED("192 192"),
                  Resources::AS_WRITTEN},
        ScaleCase{"xft_dpi_empty_as_written", "Xft.dpi:\t\n", nullptr, 1, DPI_IGNORED(""),
                  Resources::AS_WRITTEN}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// Xft.dpi is read from the display the program's windows are on: with
// -display that is another display than $DISPLAY, which here says 1x.
TEST(ScaleDisplay, XftDpiComesFromTheDisplayGivenWithDashDisplay)
{
    std::string other;
    const pid_t server = start_xvfb(other);
    with_x_resources("Xft.dpi: " + std::to_string(BASE_DPI));
    with_x_resources("Xft.dpi: " + std::to_string(2 * BASE_DPI), other);
    {
        const LayoutFile layout;
        ChildProcess program(DEMO_BINARY, {"-display", other});
        XConnection x(other.c_str());
        const auto panel = x.wait_for_window("GLUI test", SHOW_DEADLINE);
        ASSERT_TRUE(panel.has_value()) << "no panel on " << other;
        const auto at_2x = [&] { return sized_for_scale(x.geometry(*panel), layout.read(), 2); };
        EXPECT_TRUE(wait_until([&] { return static_cast<bool>(at_2x()); }, SHOW_DEADLINE))
            << at_2x().message();
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

// fontconfig pointed at a configuration with no fonts in it: the panel
// draws with its built-in font, at the scale, and every control works.
TEST_F(Scale, WithoutAnyFontThePanelStillWorks)
{
    measure_base();
    const std::string conf = (scratch.path() / "fonts.conf").string();
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    auto no_fonts = std::make_unique<FontConfigScope>(conf);
    ScaledRun run("", "2", err("run"));
    no_fonts.reset();
    Demo& demo = *run.demo;
    Box g{};
    ASSERT_TRUE(panel_shown(demo, &g));
    EXPECT_TRUE(ratio_near("width", g.width(), base.width(), 2));
    EXPECT_TRUE(ratio_near("height", g.height(), base.height(), 2));
    ASSERT_TRUE(wait_for_scaled_panel(demo, 2));
    EXPECT_EQ(read_text_file(err("run")),
              "glui (teapot-demo): no readable sans-serif font from fontconfig; using the built-in font\n");
    expect_panel_works_and_exits(demo);
}

// The GL calls made while the main window's context is current, as
// `apitrace dump` lists them, call numbers and addresses left out. The main
// window's context is the first one made current.
std::vector<std::string> main_window_calls(const std::string& dump_path)
{
    std::ifstream in(dump_path);
    std::vector<std::string> calls;
    std::string line;
    std::string main_ctx;
    std::string current;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (line.empty() || std::isdigit(static_cast<unsigned char>(line[0])) == 0 ||
            space == std::string::npos) {
            continue;
        }
        const std::string call = line.substr(space + 1);
        if (call.rfind("glXMakeContextCurrent(", 0) == 0 || call.rfind("glXMakeCurrent(", 0) == 0) {
            const size_t at = call.find("ctx = ");
            current =
                at == std::string::npos ? "" : call.substr(at + 6, call.find_first_of(",)", at) - at - 6);
            if (main_ctx.empty()) {
                main_ctx = current;
            }
            continue;
        }
        if (current != main_ctx) {
            continue;
        }
        std::string plain;
        for (size_t i = 0; i < call.size(); ++i) {
            plain += call[i];
            if (call.compare(i, 2, "0x") == 0) {
                plain += 'x';
                for (i += 2; i < call.size() && std::isxdigit(static_cast<unsigned char>(call[i])) != 0;
                     ++i) {
                }
                --i;
            }
        }
        calls.push_back(plain);
    }
    return calls;
}

// The main window's calls cut into what start-up does before the first
// frame clears the window, and the frames, each up to its glFlush, by the
// teapot's place (the first glTranslated after the clear): which timer ticks a run draws
// depends on timing, but a frame with the teapot in a given place is always
// drawn the same.
struct MainWindowCalls {
    std::vector<std::string> setup;
    std::map<std::string, std::vector<std::string>> frames;
};

MainWindowCalls split_frames(const std::vector<std::string>& calls)
{
    MainWindowCalls out;
    size_t i = 0;
    for (; i < calls.size() && calls[i].rfind("glClear(", 0) != 0; ++i) {
        out.setup.push_back(calls[i]);
    }
    std::vector<std::string> frame;
    std::string key;
    bool cleared = false;
    for (; i < calls.size(); ++i) {
        frame.push_back(calls[i]);
        cleared = cleared || calls[i].rfind("glClear(", 0) == 0;
        if (cleared && key.empty() && calls[i].rfind("glTranslated(", 0) == 0) {
            key = calls[i];
        }
        if (calls[i].rfind("glFlush(", 0) == 0) {
            out.frames.emplace(key, frame);
            frame.clear();
            key.clear();
            cleared = false;
        }
    }
    return out;
}

// Where two lists of calls first differ, for a readable failure.
testing::AssertionResult same_calls(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(nothing)";
        const std::string y = i < b.size() ? b[i] : "(nothing)";
        if (x != y) {
            return testing::AssertionFailure() << "call " << i << ": " << x << " against " << y;
        }
    }
    return testing::AssertionSuccess();
}

struct TracedRun {
    MainWindowCalls calls;
    Box main{};
    Box panel{};
};

constexpr int TRACED_FRAMES = 8;    // pictures to wait for: some timer ticks may share one
constexpr size_t COMMON_FRAMES = 3; // frames with the teapot in the same place in both runs

// The program run under apitrace until its main window has drawn
// TRACED_FRAMES different pictures, then ended with Esc.
TracedRun traced_run(const ScratchDir& dir, const std::string& name, const std::string& resources,
                     const char* variable)
{
    TracedRun out;
    const ShellResult which = run_shell("command -v apitrace");
    EXPECT_EQ(which.status, 0) << "apitrace is missing (scripts/install-deps installs it)";
    const std::string apitrace = which.output.substr(0, which.output.find('\n'));
    const std::string trace = (dir.path() / (name + ".trace")).string();
    const std::vector<std::string> args = with_x_resources(resources);
    set_scale_variable(variable);
    std::vector<std::string> command{"trace", "--output", trace, DEMO_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    ChildProcess program(apitrace, command);
    set_scale_variable(nullptr);
    XConnection x;
    const auto main = x.wait_for_window("GLUT test", SHOW_DEADLINE);
    const auto panel = x.wait_for_window("GLUI test", SHOW_DEADLINE);
    if (!main || !panel) {
        ADD_FAILURE() << name << ": the windows never showed";
        return out;
    }
    Image last = x.capture(*main);
    int changes = 0;
    EXPECT_TRUE(wait_until(
        [&] {
            Image now = x.capture(*main);
            if (!(now == last) && count_colour(now, YELLOW) > 0) {
                ++changes;
                last = std::move(now);
            }
            return changes >= TRACED_FRAMES;
        },
        SHOW_DEADLINE))
        << name << ": the main window did not keep moving";
    out.main = x.geometry(*main);
    out.panel = x.geometry(*panel);
    x.focus(*main);
    x.move_pointer(*main, out.main.width() / 2, out.main.height() / 2);
    x.tap(XK_Escape);
    const auto status = program.wait_exit(SHOW_DEADLINE);
    EXPECT_TRUE(status.has_value() && exit_code(*status) == 0) << name << ": Esc did not end it";
    const std::string dump = trace + ".txt";
    const ShellResult dumped =
        run_shell("apitrace dump --color=never " + shell_quote(trace) + " > " + shell_quote(dump));
    EXPECT_EQ(dumped.status, 0) << dumped.output;
    out.calls = split_frames(main_window_calls(dump));
    std::filesystem::remove(trace); // a few hundred MB: the teapot's arrays are copied at every draw
    return out;
}

struct TraceCase {
    const char* name;
    const char* resources;
    const char* variable;
    double scale;
};

void PrintTo(const TraceCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainWindowAtScale : public testing::TestWithParam<TraceCase> {};

// The main window's size, place and every GL call of its first frames are
// those of the run at scale 1, while the panel beside it has grown.
TEST_P(MainWindowAtScale, MakesTheSameGlCallsAsAtScaleOne)
{
    const TraceCase& c = GetParam();
    ScratchDir dir("scale-trace");
    const TracedRun base = traced_run(dir, "base", "", nullptr);
    const TracedRun run = traced_run(dir, c.name, c.resources, c.variable);
    EXPECT_EQ(run.main, base.main);
    EXPECT_TRUE(ratio_near("panel width", run.panel.width(), base.panel.width(), c.scale));
    EXPECT_TRUE(same_calls(run.calls.setup, base.calls.setup)) << "before the first frame";
    size_t common = 0;
    for (const auto& [key, calls] : run.calls.frames) {
        const auto other = base.calls.frames.find(key);
        if (other != base.calls.frames.end()) {
            ++common;
            EXPECT_TRUE(same_calls(calls, other->second)) << "the frame with the teapot at " << key;
        }
    }
    EXPECT_GE(common, COMMON_FRAMES) << "too few frames drawn by both runs to compare";
}

INSTANTIATE_TEST_SUITE_P(Scales, MainWindowAtScale,
                         testing::Values(TraceCase{"xft_dpi_192", "Xft.dpi: 192", nullptr, 2},
                                         TraceCase{"variable_1_5", "", "1.5", 1.5}),
                         [](const testing::TestParamInfo<TraceCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
