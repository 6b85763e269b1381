// What the built program's two windows tell the desktop, read back through
// X: their WM_CLASS (matched by the menu entry), the panel's size hints, and
// that neither window stays larger than the renderer can draw, whoever made
// it so large.
#include "process.h"
#include "shell.h"
#include "wait.h"
#include "x11.h"

#include <GL/glui_renderer_limit.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr auto SHOW_DEADLINE = 20s;   // start-up on a slow, loaded machine
constexpr auto SHRINK_DEADLINE = 20s; // frames of 16384 x 16384 pixels are slow in software
constexpr const char* MAIN_TITLE = "GLUT test";
constexpr const char* PANEL_TITLE = "GLUI test";

std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of `key` in the menu entry, "" when it has none.
std::string desktop_entry_value(const std::string& key)
{
    std::istringstream lines(read_file(DEMO_SOURCE_DIR "/data/teapot-demo.desktop"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return {};
}

struct ClassHint {
    std::string name;
    std::string res_class;
};

ClassHint class_hint(Display* dpy, Window w)
{
    ClassHint result;
    XClassHint hint{};
    if (XGetClassHint(dpy, w, &hint) != 0) {
        result.name = hint.res_name != nullptr ? hint.res_name : "";
        result.res_class = hint.res_class != nullptr ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return result;
}

// The program with its standard error in a scratch file.
class Program {
  public:
    explicit Program(const std::vector<std::string>& args = {})
        : err_path((scratch.path() / "stderr").string()), process(DEMO_BINARY, args, err_path)
    {
    }

    std::string errors() const { return read_file(err_path); }

    ScratchDir scratch;
    std::string err_path;
    ChildProcess process;
    XConnection x;
};

} // namespace

TEST(WindowProperties, BothWindowsCarryTheWmClassTheMenuEntryNames)
{
    Program p;
    const std::string startup_class = desktop_entry_value("StartupWMClass");
    EXPECT_EQ(startup_class, "Teapot-demo") << "the menu entry names no StartupWMClass";
    for (const char* title : {MAIN_TITLE, PANEL_TITLE}) {
        SCOPED_TRACE(title);
        const auto w = p.x.wait_for_window(title, SHOW_DEADLINE);
        ASSERT_TRUE(w.has_value());
        // GLUT maps a window before it returns it, so the class comes just after.
        ClassHint hint;
        EXPECT_TRUE(wait_until([&] { return !(hint = class_hint(p.x.display(), *w)).name.empty(); }))
            << "no WM_CLASS";
        EXPECT_EQ(hint.name, "teapot-demo");
        EXPECT_EQ(hint.res_class, startup_class);
    }
}

TEST(WindowProperties, SizeHintsOfBothWindowsMatchTheirSize)
{
    Program p;
    for (const char* title : {MAIN_TITLE, PANEL_TITLE}) {
        SCOPED_TRACE(title);
        const auto w = p.x.wait_for_window(title, SHOW_DEADLINE);
        ASSERT_TRUE(w.has_value());
        // The panel fits itself to its controls after it is made; wait until it has.
        Box g{};
        ASSERT_TRUE(wait_until([&] {
            g = p.x.geometry(*w);
            return g.width() > 100 && g.height() > 100;
        })) << "the window stayed at "
            << g << ", never more than 100 pixels each way";
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_NE(XGetWMNormalHints(p.x.display(), *w, &hints, &supplied), 0) << "no WM_NORMAL_HINTS";
        EXPECT_NE(hints.flags & (USSize | PSize), 0) << "the hints give no size";
        EXPECT_EQ(hints.width, g.width());
        EXPECT_EQ(hints.height, g.height());
    }
}

namespace {

struct Oversize {
    const char* name;
    const char* title;             // the window made too large
    std::vector<std::string> args; // for the program
    int resize_to;                 // what another client resizes it to (square), 0 for none
};

void PrintTo(const Oversize& o, std::ostream* os)
{
    *os << o.name;
}

// The size the program says it shrinks the window to, once it has said so.
std::optional<std::pair<int, int>> announced_size(const std::string& errors)
{
    const auto at = errors.find("shrinking it to ");
    int w = 0;
    int h = 0;
    if (at == std::string::npos || std::sscanf(errors.c_str() + at, "shrinking it to %dx%d", &w, &h) != 2) {
        return std::nullopt;
    }
    return std::pair{w, h};
}

int count_lines(const std::string& text)
{
    int n = 0;
    for (const char c : text) {
        n += c == '\n' ? 1 : 0;
    }
    return n;
}

// The panel is left below 32705 pixels: Mesa's llvmpipe cannot come back
// from a double-buffered window that was ever current at 32705 pixels or
// more (a plain freeglut program of its own crashes the same way), and GLUT
// makes a window current before it reports the new size.
const Oversize OVERSIZES[] = {
    {"MainWindowResizedByAnotherClient", MAIN_TITLE, {}, 32766},
    {"MainWindowFromGeometry", MAIN_TITLE, {"-geometry", "32767x32767"}, 0},
    // Within the renderer's limit, but 2.2 GB and frames slower than the
    // timer's tick if it were drawn at that size.
    {"MainWindowFromGeometryOfMorePixelsThanAnyScreen", MAIN_TITLE, {"-geometry", "16384x16384"}, 0},
    {"PanelResizedByAnotherClient", PANEL_TITLE, {}, 30000},
};

class TooLargeWindow : public testing::TestWithParam<Oversize> {};

} // namespace

TEST_P(TooLargeWindow, IsShrunkToTheRenderersLimitSaidOnceAndTheProgramRunsOn)
{
    const Oversize& o = GetParam();
    Program p(o.args);
    const auto w = p.x.wait_for_window(o.title, SHOW_DEADLINE);
    ASSERT_TRUE(w.has_value());
    const auto main_window = p.x.wait_for_window(MAIN_TITLE, SHOW_DEADLINE);
    ASSERT_TRUE(main_window.has_value());
    // What xdotool windowsize does.
    const auto resize = [&](int width, int height) {
        XResizeWindow(p.x.display(), *w, width, height);
        XSync(p.x.display(), False);
    };
    if (o.resize_to > 0) {
        resize(o.resize_to, o.resize_to);
    }

    std::optional<std::pair<int, int>> size;
    ASSERT_TRUE(wait_until([&] { return (size = announced_size(p.errors())).has_value(); }, SHRINK_DEADLINE))
        << "nothing said on stderr; the program " << (p.process.running() ? "runs" : "ended");
    const int width = size->first;
    const int height = size->second;
    EXPECT_LT(width, 32766);
    EXPECT_LT(height, 32766);
    EXPECT_LE(static_cast<long long>(width) * height, GLUI_MAX_DRAWN_PIXELS)
        << width << "x" << height << " is more than the program draws";
    const auto shrunk = [&] {
        const Box g = p.x.geometry(*w);
        return g.width() == width && g.height() == height;
    };
    EXPECT_TRUE(wait_until(shrunk, SHRINK_DEADLINE)) << "the window is " << p.x.geometry(*w);
    // Frames at the largest size the renderer can draw, ten a second.
    EXPECT_FALSE(p.process.wait_exit(1s).has_value())
        << "ended with " << exit_code(*p.process.wait_exit(0ms));

    // A second time, from an ordinary size: shrunk again, and not said again.
    // (From 16384 pixels a frame takes so long that the new size would
    // reach the renderer while it draws, before GLUT can report it.)
    // The main window also waits for a frame drawn at the ordinary size (the
    // teapot is in view only then): X's size can reach the renderer in the
    // middle of a frame, and a 16384-pixel frame takes long enough for that.
    const auto ordinary = [&] {
        return p.x.geometry(*w).width() == 640 &&
               (std::string(o.title) != MAIN_TITLE || count_colour(p.x.capture(*main_window), YELLOW) > 0);
    };
    resize(640, 480);
    EXPECT_TRUE(wait_until(ordinary, SHRINK_DEADLINE)) << "the window is " << p.x.geometry(*w);
    const int huge = o.resize_to > 0 ? o.resize_to : 32767;
    resize(huge, huge);
    EXPECT_TRUE(wait_until(shrunk, SHRINK_DEADLINE)) << "the window is " << p.x.geometry(*w);
    EXPECT_EQ(count_lines(p.errors()), 1) << p.errors();

    // Back at an ordinary size, the keys still work: Esc ends it with 0.
    resize(640, 480);
    EXPECT_TRUE(wait_until(ordinary, SHRINK_DEADLINE)) << "the window is " << p.x.geometry(*w);
    p.x.focus(*main_window);
    p.x.move_pointer(*main_window, 320, 240);
    p.x.tap(XK_Escape);
    const auto status = p.process.wait_exit(SHRINK_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "still running after Esc";
    EXPECT_EQ(exit_code(*status), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowProperties, TooLargeWindow, testing::ValuesIn(OVERSIZES),
                         [](const auto& info) { return std::string(info.param.name); });
