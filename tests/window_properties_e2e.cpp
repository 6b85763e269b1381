// What the built program's two windows tell the desktop, read back through
// X: their WM_CLASS (matched by the menu entry), the panel's size hints, and
// that neither window stays larger than the renderer can draw, whoever made
// it so large.
#include "display.h"
#include "process.h"
#include "shell.h"
#include "wait.h"
#include "x11.h"

#include <GL/gl.h>
#include <GL/glui_renderer_limit.h>
#include <GL/glx.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

// From 32705 pixels on, Mesa's llvmpipe cannot come back from a window
// whose context was made current at that size, which GLUT does before it
// reports the size: the program keeps such a size from GLUT.
const Oversize OVERSIZES[] = {
    {"MainWindowResizedByAnotherClient", MAIN_TITLE, {}, 32766},
    {"MainWindowResizedByAnotherClientToXsLargest", MAIN_TITLE, {}, 32767},
    {"PanelResizedByAnotherClientToXsLargest", PANEL_TITLE, {}, 32767},
    {"PanelResizedByAnotherClientBeyondLlvmpipesBuffers", PANEL_TITLE, {}, 32705},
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
    // The crash came when GLUT made the panel's context current again after
    // the main window's: the resize comes once the main window has drawn
    // two frames since the panel was fitted.
    ASSERT_TRUE(wait_until([&] { return p.x.geometry(*w).width() > 100; }, SHOW_DEADLINE))
        << "waited for the window to be fitted";
    for (int frame = 0; frame < 2 && std::string(o.title) == PANEL_TITLE; ++frame) {
        const Image before = p.x.capture(*main_window);
        ASSERT_TRUE(wait_until([&] { return p.x.capture(*main_window) != before; }, SHOW_DEADLINE))
            << "waited for the teapot to move";
    }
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

namespace {

struct SentSize {
    const char* name;
    const char* title; // the window told of a size X never gave it
    int width;
    int height;
};

void PrintTo(const SentSize& s, std::ostream* os)
{
    *os << s.name;
}

// A ConfigureNotify fits 16 bits of size, past X's own 32767.
const SentSize SENT_SIZES[] = {
    {"MainWindowTold65535x65535", MAIN_TITLE, 65535, 65535},
    {"MainWindowTold1x65535", MAIN_TITLE, 1, 65535},
    {"PanelTold65535x65535", PANEL_TITLE, 65535, 65535},
    {"PanelTold1x65535", PANEL_TITLE, 1, 65535},
};

class SentConfigureNotify : public testing::TestWithParam<SentSize> {};

} // namespace

// Another client sends a window a ConfigureNotify of its own (XSendEvent):
// X's size is as it was, and so is the program's; nothing is said.
TEST_P(SentConfigureNotify, ChangesNoWindowsSize)
{
    const SentSize& s = GetParam();
    Program p;
    const auto w = p.x.wait_for_window(s.title, SHOW_DEADLINE);
    ASSERT_TRUE(w.has_value());
    const auto main_window = p.x.wait_for_window(MAIN_TITLE, SHOW_DEADLINE);
    ASSERT_TRUE(main_window.has_value());
    // The panel opens in GLUT's loop: the program is past its start-up.
    const auto panel = p.x.wait_for_window(PANEL_TITLE, SHOW_DEADLINE);
    ASSERT_TRUE(panel.has_value());
    ASSERT_TRUE(wait_until([&] { return p.x.geometry(*w).width() > 100; }, SHOW_DEADLINE))
        << "waited for the window to be fitted";
    const Box before = p.x.geometry(*w);

    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.event = *w;
    e.xconfigure.window = *w;
    e.xconfigure.width = s.width;
    e.xconfigure.height = s.height;
    XSendEvent(p.x.display(), *w, False, StructureNotifyMask, &e);
    XSync(p.x.display(), False);
    // The program reads its events before its next frames: two frames of the
    // running teapot come after it took the sent one in.
    for (int frame = 0; frame < 2; ++frame) {
        const Image shown = p.x.capture(*main_window);
        ASSERT_TRUE(wait_until([&] { return p.x.capture(*main_window) != shown; }, SHOW_DEADLINE))
            << "waited for the teapot to move; the window is " << p.x.geometry(*w) << ", the program "
            << (p.process.running() ? "runs" : "ended") << "; it said: " << p.errors();
    }
    EXPECT_EQ(p.x.geometry(*w), before);
    EXPECT_EQ(p.errors(), "");
    EXPECT_TRUE(p.process.running());
}

INSTANTIATE_TEST_SUITE_P(WindowProperties, SentConfigureNotify, testing::ValuesIn(SENT_SIZES),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// GL_MAX_VIEWPORT_DIMS as an indirect GLX context on this display answers
// it; nullopt when the display gives none.
std::optional<std::pair<int, int>> indirect_renderer_limit(Display* dpy)
{
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    XVisualInfo* visual = glXChooseVisual(dpy, DefaultScreen(dpy), attributes);
    if (visual == nullptr) {
        return std::nullopt;
    }
    std::optional<std::pair<int, int>> limit;
    GLXContext context = glXCreateContext(dpy, visual, nullptr, False);
    XSetWindowAttributes wa{};
    wa.colormap = XCreateColormap(dpy, DefaultRootWindow(dpy), visual->visual, AllocNone);
    const Window w = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 16, 16, 0, visual->depth, InputOutput,
                                   visual->visual, CWColormap, &wa);
    if (context != nullptr && glXMakeCurrent(dpy, w, context) != False) {
        GLint dims[2] = {-1, -1};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
        limit = std::pair{static_cast<int>(dims[0]), static_cast<int>(dims[1])};
        glXMakeCurrent(dpy, None, nullptr);
    }
    if (context != nullptr) {
        glXDestroyContext(dpy, context);
    }
    XDestroyWindow(dpy, w);
    XFreeColormap(dpy, wa.colormap);
    XFree(visual);
    return limit;
}

// The same asked in a child process of its own connection, so that a
// server whose indirect GLX ends the connection (or the server) takes the
// test's connections with it; nullopt when no answer came.
std::optional<std::pair<int, int>> indirect_renderer_limit_apart(const std::string& display_name)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Display* dpy = XOpenDisplay(display_name.c_str());
        const auto limit = dpy != nullptr ? indirect_renderer_limit(dpy) : std::nullopt;
        if (limit) {
            const int dims[2] = {limit->first, limit->second};
            if (write(fds[1], dims, sizeof dims) != static_cast<ssize_t>(sizeof dims)) {
                _exit(1);
            }
        }
        _exit(0);
    }
    close(fds[1]);
    int dims[2] = {0, 0};
    const bool read_both = child > 0 && read(fds[0], dims, sizeof dims) == static_cast<ssize_t>(sizeof dims);
    close(fds[0]);
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    if (!read_both) {
        return std::nullopt;
    }
    return std::pair{dims[0], dims[1]};
}

} // namespace

// Xvfb's indirect GLX answers GL_MAX_VIEWPORT_DIMS with sizes no renderer
// has (0 x 32766, 299 x 19596544): the program says so once, and keeps its
// windows at their own sizes within its budget of pixels.
TEST(WindowProperties, ARendererLimitNoRendererHasIsSaidAndLeftAside)
{
    std::string name;
    const pid_t server = start_xvfb(name, true);
    {
        const auto limit = indirect_renderer_limit_apart(name);
        if (!limit.has_value() || waitpid(server, nullptr, WNOHANG) != 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
            GTEST_SKIP() << "this X server gives no indirect GLX context (or ends when asked for one)";
        }
        XConnection x(name.c_str());
        const bool broken =
            limit->first < 1024 || limit->second < 1024 || limit->first > 65536 || limit->second > 65536;
        if (!broken) {
            GTEST_SKIP() << "this X server's indirect GLX answers " << limit->first << "x" << limit->second
                         << ", a limit a renderer may have";
        }
        const ScratchDir scratch;
        const std::string err_path = (scratch.path() / "stderr").string();
        ChildProcess process(DEMO_BINARY, {"-indirect", "-display", name}, err_path);
        const auto main_window = x.wait_for_window(MAIN_TITLE, SHOW_DEADLINE);
        ASSERT_TRUE(main_window.has_value());
        const auto panel = x.wait_for_window(PANEL_TITLE, SHOW_DEADLINE);
        ASSERT_TRUE(panel.has_value());
        ASSERT_TRUE(wait_until([&] { return x.geometry(*panel).width() > 100; }, SHOW_DEADLINE))
            << "waited for the panel to be fitted";
        ASSERT_TRUE(wait_until([&] { return !read_file(err_path).empty(); }, SHOW_DEADLINE))
            << "nothing said on stderr";
        const std::string errors = read_file(err_path);
        EXPECT_EQ(count_lines(errors), 1) << errors;
        EXPECT_NE(errors.find("which no renderer does"), std::string::npos) << errors;
        EXPECT_EQ(x.geometry(*main_window).width(), 640);
        EXPECT_EQ(x.geometry(*main_window).height(), 480);
        x.focus(*main_window);
        x.move_pointer(*main_window, 320, 240);
        x.tap(XK_Escape);
        const auto status = process.wait_exit(SHOW_DEADLINE);
        ASSERT_TRUE(status.has_value()) << "still running after Esc";
        EXPECT_EQ(exit_code(*status), 0) << read_file(err_path);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

// Another client resizes both windows back and forth without waiting for
// the program, at sizes it shrinks and at sizes it keeps, round after round:
// the program lives through it, each window ends within what the renderer
// draws, and Esc still ends the program with 0.
TEST(WindowProperties, BothWindowsLiveThroughAStormOfResizesByAnotherClient)
{
    constexpr int ROUNDS = 10;
    const int SIZES[][2] = {{32767, 32767}, {640, 480}, {32705, 32705},
                            {1, 32767},     {32767, 1}, {20000, 30000}};
    Program p;
    const auto panel = p.x.wait_for_window(PANEL_TITLE, SHOW_DEADLINE);
    ASSERT_TRUE(panel.has_value());
    const auto main_window = p.x.wait_for_window(MAIN_TITLE, SHOW_DEADLINE);
    ASSERT_TRUE(main_window.has_value());
    const auto within_limit = [&](Window w) {
        const Box g = p.x.geometry(w);
        // llvmpipe's limit, and the program's own
        return g.width() <= 16384 && g.height() <= 16384 &&
               static_cast<long long>(g.width()) * g.height() <= GLUI_MAX_DRAWN_PIXELS;
    };
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const auto& size : SIZES) {
            for (const Window w : {*panel, *main_window}) {
                XResizeWindow(p.x.display(), w, static_cast<unsigned>(size[0]),
                              static_cast<unsigned>(size[1]));
            }
            XFlush(p.x.display());
        }
        XResizeWindow(p.x.display(), *panel, 32767, 32767);
        XResizeWindow(p.x.display(), *main_window, 32767, 32767);
        XSync(p.x.display(), False);
        EXPECT_TRUE(
            wait_until([&] { return within_limit(*panel) && within_limit(*main_window); }, SHRINK_DEADLINE))
            << "waited for both windows to be shrunk; the panel is " << p.x.geometry(*panel)
            << ", the main window " << p.x.geometry(*main_window);
        ASSERT_TRUE(p.process.running()) << "ended with " << exit_code(*p.process.wait_exit(0ms)) << "\n"
                                         << p.errors();
    }
    XResizeWindow(p.x.display(), *main_window, 640, 480);
    XSync(p.x.display(), False);
    EXPECT_TRUE(
        wait_until([&] { return count_colour(p.x.capture(*main_window), YELLOW) > 0; }, SHRINK_DEADLINE))
        << "waited for the teapot at 640x480";
    p.x.focus(*main_window);
    p.x.move_pointer(*main_window, 320, 240);
    p.x.tap(XK_Escape);
    const auto status = p.process.wait_exit(SHRINK_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "still running after Esc";
    EXPECT_EQ(exit_code(*status), 0) << p.errors();
}
