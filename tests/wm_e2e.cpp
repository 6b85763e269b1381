// The real program under a real window manager (openbox) and through display
// faults: both windows are managed with their titles and show the program's
// icon, closing either through the window manager ends the process cleanly,
// and so does losing the X server; started iconic, the restored main window
// works; the panel keeps its size; a -geometry place ties the window's
// edges to the screen's, without a window manager and under each of the
// table's.
#include "demo.h"
#include "display.h"
#include "process.h"
#include "shell.h"
#include "wait.h"
#include "window_manager.h"
#include "x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace {

std::string window_name(Display* dpy, Window w)
{
    char* name = nullptr;
    std::string result;
    if (XFetchName(dpy, w, &name) != 0 && name != nullptr) {
        result = name;
        XFree(name);
    }
    return result;
}

bool is_crash(int status)
{
    if (!WIFSIGNALED(status)) {
        return false;
    }
    const int sig = WTERMSIG(status);
    return sig == SIGSEGV || sig == SIGABRT || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

const char* const TITLES[] = {"GLUT test", "GLUI test"};

} // namespace

TEST(WindowManager, BothWindowsAreManagedWithTheirTitles)
{
    // Windows come and go under a window manager (frames, its own helpers),
    // so a search of the window tree can ask about one that has just gone.
    XSetErrorHandler(ignore_x_error);
    XConnection x;
    WindowManager wm(x);
    ChildProcess demo(DEMO_BINARY);
    for (const char* title : TITLES) {
        SCOPED_TRACE(title);
        const bool panel = std::string(title) == "GLUI test";
        const auto w = x.wait_for_window(title, panel ? 5s : 20s);
        if (!w && panel) {
            std::cout << "no \"GLUI test\" window to check\n";
            continue;
        }
        ASSERT_TRUE(w.has_value());
        // Managed means listed by the window manager and reparented into its frame.
        EXPECT_TRUE(wm.manages(*w)) << "not in _NET_CLIENT_LIST";
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        ASSERT_NE(XQueryTree(x.display(), *w, &root, &parent, &children, &count), 0);
        if (children != nullptr) {
            XFree(children);
        }
        EXPECT_NE(parent, root) << "not reparented into a frame";
        EXPECT_EQ(window_name(x.display(), *w), title);
    }
    const auto main_window = x.find_window("GLUT test");
    ASSERT_TRUE(main_window.has_value());
    const Box g = x.geometry(*main_window);
    EXPECT_EQ(g.width(), 640);
    EXPECT_EQ(g.height(), 480);
}

namespace {

// The images of a _NET_WM_ICON value (width, height, then the pixels as
// 0xAARRGGBB, one image after another) by their width; empty when the value
// is not made of such images. Xlib hands 32-bit items over sign-extended.
std::map<unsigned long, std::vector<unsigned long>> icon_images(std::vector<unsigned long> value)
{
    for (unsigned long& item : value) {
        item &= 0xFFFFFFFFUL;
    }
    std::map<unsigned long, std::vector<unsigned long>> images;
    size_t at = 0;
    while (at + 2 <= value.size()) {
        const unsigned long width = value[at];
        const unsigned long height = value[at + 1];
        if (width == 0 || width != height || at + 2 + width * height > value.size()) {
            return {};
        }
        images[width].assign(value.begin() + static_cast<long>(at + 2),
                             value.begin() + static_cast<long>(at + 2 + width * height));
        at += 2 + width * height;
    }
    return images;
}

// The build's icon PNG of `size` pixels as _NET_WM_ICON pixels, read through
// ImageMagick rather than the decoder the build used.
std::vector<unsigned long> icon_png_pixels(int size)
{
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    const ShellResult rgba =
        run_shell("convert " + shell_quote(std::string(DEMO_ICON_DIR) + "/" + dir + "/apps/teapot-demo.png") +
                  " -depth 8 rgba:-");
    EXPECT_EQ(rgba.status, 0) << rgba.output;
    std::vector<unsigned long> pixels;
    for (size_t i = 0; i + 3 < rgba.output.size(); i += 4) {
        const auto c = [&](size_t k) {
            return static_cast<unsigned long>(static_cast<unsigned char>(rgba.output[i + k]));
        };
        pixels.push_back(c(3) << 24 | c(0) << 16 | c(1) << 8 | c(2));
    }
    return pixels;
}

// The icon's yellow, blended at its edges: no colour of openbox's title bars.
bool icon_yellow(const Rgb& p)
{
    return p.r > 150 && p.g > 150 && p.b < 100;
}

} // namespace

// Both windows carry the icon, every size of it, and openbox draws it in
// their title bars (where it would draw its own generic glyph otherwise).
TEST(WindowManager, BothWindowsCarryTheIconAndTheirTitleBarsShowIt)
{
    XSetErrorHandler(ignore_x_error);
    XConnection x;
    WindowManager wm(x);
    ChildProcess demo(DEMO_BINARY);
    for (const char* title : TITLES) {
        SCOPED_TRACE(title);
        const auto w = x.wait_for_window(title, 20s);
        ASSERT_TRUE(w.has_value());
        ASSERT_TRUE(wm.manages(*w));
        // openbox puts a default icon of its own (48 pixels) on a window
        // that has none, until the program sets its own.
        const std::vector<unsigned long> expected_sizes{16, 24, 32, 48, 64, 128};
        std::map<unsigned long, std::vector<unsigned long>> images;
        std::vector<unsigned long> sizes;
        EXPECT_TRUE(wait_until([&] {
            images = icon_images(window_list_property(x.display(), *w, "_NET_WM_ICON", 1L << 20));
            sizes.clear();
            for (const auto& image : images) {
                sizes.push_back(image.first);
            }
            return sizes == expected_sizes;
        })) << "_NET_WM_ICON has "
            << testing::PrintToString(sizes) << " pixel images, not "
            << testing::PrintToString(expected_sizes);
        for (const auto& [size, pixels] : images) {
            EXPECT_TRUE(pixels == icon_png_pixels(static_cast<int>(size)))
                << "the " << size << " pixel icon is not the build's PNG";
        }

        // The title bar: the frame's strip above the client, at its left end.
        const Window frame = frame_of(x.display(), *w);
        const Box client = x.geometry(*w);
        int yellow = 0;
        EXPECT_TRUE(wait_until([&] {
            const Box outer = x.geometry(frame);
            const Image bar = x.capture(frame, {0, 0, 40, client.top - outer.top - 1});
            yellow = 0;
            for (const Rgb& p : bar.pixels) {
                yellow += icon_yellow(p) ? 1 : 0;
            }
            return yellow >= 10;
        })) << "the title bar shows "
            << yellow << " pixels of the icon's yellow";
    }
}

// freeglut's default on WM_DELETE_WINDOW is to end the whole program with
// exit(0); the program installs nothing of its own for it. The one table
// that --help, the manual page and docs/running.md show says so, each
// window's row as written here.
class CloseThroughWindowManager : public testing::TestWithParam<const char*> {};

std::string usage_row_for(const std::string& title)
{
    return title == "GLUT test" ? "\"GLUT test\", the main window | ends the program (exit status 0)"
                                : "\"GLUI test\", the panel | ends the whole program too (exit status 0)";
}

TEST_P(CloseThroughWindowManager, EndsTheProcessWithStatusZero)
{
    XSetErrorHandler(ignore_x_error);
    XConnection x;
    WindowManager wm(x);
    ChildProcess demo(DEMO_BINARY);
    ASSERT_TRUE(x.wait_for_window("GLUT test", 20s).has_value());
    const auto w = x.wait_for_window(GetParam(), 5s);
    if (!w) {
        GTEST_SKIP() << "no \"" << GetParam() << "\" window";
    }
    ASSERT_TRUE(wm.manages(*w));
    wm.close(*w);
    // A deadline for a loaded machine, where tearing down GL takes a while.
    const auto status = demo.wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after the window manager closed " << GetParam();
    EXPECT_FALSE(is_crash(*status)) << "ended by signal " << -exit_code(*status);
    EXPECT_EQ(exit_code(*status), 0);
    std::ifstream in(DEMO_SOURCE_DIR "/data/usage.txt");
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(table.find(usage_row_for(GetParam())), std::string::npos)
        << "data/usage.txt no longer says: " << usage_row_for(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseThroughWindowManager, testing::ValuesIn(TITLES),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "GLUT test" ? std::string("MainWindow")
                                                                           : std::string("Panel");
                         });

// With the X server gone, Xlib's I/O error ends the program; it must not
// hang in its event loop or on the way out. It takes milliseconds (the
// test prints how many); the deadline only tells a hang from an end on a
// loaded machine.
TEST(DisplayFault, ProcessEndsWhenTheServerDies)
{
    ExtraDisplay server;
    ChildProcess demo(DEMO_BINARY, {"-display", server.name()});
    {
        XConnection x(server.name().c_str());
        ASSERT_TRUE(x.wait_for_window("GLUT test", 20s).has_value());
        x.wait_for_window("GLUI test", 2s); // let the panel come up too, if there is one
    }
    const auto killed = std::chrono::steady_clock::now();
    server.kill_now();
    const auto status = demo.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after its X server died";
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed)
            .count();
    EXPECT_FALSE(is_crash(*status)) << "ended by signal " << -exit_code(*status);
    std::cout << "ended " << ms << " ms after losing the server, exit status " << exit_code(*status) << "\n";
}

// What xkill and a window manager's last resort do: the server drops the
// program's connection, and Xlib's I/O error ends it the same way.
TEST(DisplayFault, ProcessEndsWhenItsConnectionIsKilled)
{
    XSetErrorHandler(ignore_x_error);
    XConnection x;
    ChildProcess demo(DEMO_BINARY);
    const auto w = x.wait_for_window("GLUT test", 20s);
    ASSERT_TRUE(w.has_value());
    x.wait_for_window("GLUI test", 2s);
    XKillClient(x.display(), *w);
    XSync(x.display(), False);
    const auto status = demo.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after its connection was killed";
    EXPECT_FALSE(is_crash(*status)) << "ended by signal " << -exit_code(*status);
}

namespace {

// ICCCM's WM_STATE of a client: 1 normal, 3 iconic, 0 for none.
long wm_state(Display* dpy, Window w)
{
    const auto values = window_list_property(dpy, w, "WM_STATE");
    return values.empty() ? 0 : static_cast<long>(values[0]);
}

constexpr long ICONIC_STATE = 3;

// The managed client titled `title`, iconified or not.
std::optional<Window> client_named(WindowManager& wm, Display* dpy, const std::string& title)
{
    for (unsigned long c : wm.clients()) {
        if (window_name(dpy, c) == title) {
            return c;
        }
    }
    return std::nullopt;
}

// What xdotool windowactivate does: asks the window manager to show and
// focus `w`, restoring it from its icon.
void activate(Display* dpy, Window w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // from a pager or taskbar, i.e. on the user's behalf
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(dpy, False);
}

} // namespace

// freeglut's own -iconic waited inside glutCreateWindow for each window to
// be mapped, so after the main window was restored it stayed black and deaf
// while the panel was still an icon.
TEST(WindowManager, IconicStartOpensBothWindowsAsIconsAndTheRestoredMainWindowWorks)
{
    XSetErrorHandler(ignore_x_error);
    XConnection x;
    WindowManager wm(x);
    Demo demo({"-iconic"});
    for (const char* title : TITLES) {
        SCOPED_TRACE(title);
        std::optional<Window> w;
        EXPECT_TRUE(wait_until(
            [&] {
                w = client_named(wm, x.display(), title);
                return w && wm_state(x.display(), *w) == ICONIC_STATE;
            },
            20s))
            << (w ? "managed but not iconic" : "never managed");
    }
    const auto main_window = client_named(wm, x.display(), "GLUT test");
    ASSERT_TRUE(main_window.has_value());
    activate(x.display(), *main_window);
    ASSERT_TRUE(demo.wait_until_shown());
    // openbox draws the window's frame growing back out of its icon first,
    // the title bar's yellow icon and white title over the client's area,
    // which can pass for a first frame: the axes are waited for.
    EXPECT_TRUE(wait_for_camera(demo, Camera{}));
    EXPECT_TRUE(demo.keeps_moving());
    demo.tap_main(XK_r);
    EXPECT_TRUE(wait_for_camera(demo, Camera{false})) << "r did not switch to the 2D view";
    demo.tap_main(XK_Escape);
    const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "still running after Esc";
    EXPECT_EQ(exit_code(*status), 0);
}

// A window iconified sends no event that freeglut passes on when another
// client destroys it later. Started -iconic, the other window is restored
// and used, so the program has seen the lost one go to its icon; then the
// lost one is destroyed. The main window's loss ends the program with one
// line and status 1; the panel's is said in one line and the program goes
// on, its main window still answering r and Esc.
class DestroyedWhileIconic : public testing::TestWithParam<const char*> {};

TEST_P(DestroyedWhileIconic, IsNoticedWithOneLine)
{
    XSetErrorHandler(ignore_x_error);
    XConnection x;
    WindowManager wm(x);
    const ScratchDir scratch;
    const std::string err_path = (scratch.path() / "stderr").string();
    // The program's standard error in a file: the test's own, for as long
    // as the program is started.
    std::optional<Demo> started;
    {
        const int saved = dup(STDERR_FILENO);
        const int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(saved, 0);
        ASSERT_GE(fd, 0) << "cannot open " << err_path;
        dup2(fd, STDERR_FILENO);
        close(fd);
        started.emplace(std::vector<std::string>{"-iconic"});
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    Demo& demo = *started;
    // Its own lines, without the leak checker's list of the suppressions it
    // used, which the sanitizer build appends at exit.
    const auto errors = [&] {
        std::ifstream in(err_path);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> lines;
        for (const std::string& line : lines_of(text.str())) {
            if (line.rfind("-----", 0) == 0) {
                break;
            }
            lines.push_back(line);
        }
        return lines;
    };
    std::map<std::string, Window> icons;
    for (const char* title : TITLES) {
        std::optional<Window> w;
        ASSERT_TRUE(wait_until(
            [&] {
                w = client_named(wm, x.display(), title);
                return w && wm_state(x.display(), *w) == ICONIC_STATE;
            },
            20s))
            << title << (w ? " managed but not iconic" : " never managed");
        icons[title] = *w;
    }
    const bool main_lost = std::string(GetParam()) == "GLUT test";
    if (main_lost) {
        activate(x.display(), icons["GLUI test"]);
        ASSERT_TRUE(demo.wait_for_panel());
        // openbox may still be drawing the frame back out of its icon when
        // the first click comes: clicked until the panel answers.
        ASSERT_TRUE(wait_until(
            [&] {
                demo.click_panel(demo.controls.radio_2d);
                return selected_view(demo.panel_picture(), demo.controls) == 0;
            },
            CHANGE_DEADLINE))
            << "the panel did not answer";
    } else {
        activate(x.display(), icons["GLUT test"]);
        ASSERT_TRUE(demo.wait_until_shown());
        ASSERT_TRUE(demo.press_r_twice()) << "the main window did not answer";
    }
    {
        XConnection other;
        XDestroyWindow(other.display(), icons[GetParam()]);
        XSync(other.display(), False);
    }
    if (main_lost) {
        const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
        ASSERT_TRUE(status.has_value()) << "still running without its main window";
        EXPECT_EQ(exit_code(*status), 1);
        EXPECT_EQ(errors(),
                  std::vector<std::string>{"teapot-demo: the main window was destroyed by another X client"});
        return;
    }
    const std::string said = "glui (teapot-demo): the panel's window (X window ";
    EXPECT_TRUE(wait_until(
        [&] {
            const auto lines = errors();
            return !lines.empty() && lines[0].rfind(said, 0) == 0;
        },
        CHANGE_DEADLINE))
        << "nothing said of the lost panel";
    demo.tap_main(XK_r);
    EXPECT_TRUE(wait_for_camera(demo, Camera{false})) << "r no longer switches to the 2D view";
    demo.tap_main(XK_Escape);
    const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "Esc did not end the program without its panel";
    EXPECT_EQ(exit_code(*status), 0);
    EXPECT_EQ(errors().size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Windows, DestroyedWhileIconic, testing::ValuesIn(TITLES),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "GLUT test" ? "MainWindow" : "Panel";
                         });

// The panel is sized to its controls and its size hints fix it there (least
// and greatest size alike), so the window manager turns down any other size.
// A huge one would crash llvmpipe: a double-buffered window once current at
// 32705 pixels or more takes the program down.
TEST(WindowManager, PanelKeepsItsSizeWhenAskedForAHugeOne)
{
    XSetErrorHandler(ignore_x_error);
    XConnection x;
    WindowManager wm(x);
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    const auto panel = x.wait_for_window("GLUI test", 5s);
    ASSERT_TRUE(panel.has_value());
    ASSERT_TRUE(wm.manages(*panel));
    const Box before = x.geometry(*panel);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_NE(XGetWMNormalHints(x.display(), *panel, &hints, &supplied), 0);
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints.min_width, before.width());
    EXPECT_EQ(hints.min_height, before.height());
    EXPECT_EQ(hints.max_width, before.width());
    EXPECT_EQ(hints.max_height, before.height());
    // Moved as well as resized: openbox answers the request at once, and the
    // new place shows that it has.
    XMoveResizeWindow(x.display(), *panel, before.left + 10, before.top + 10, 32766, 32766);
    XSync(x.display(), False);
    Box after = before;
    EXPECT_TRUE(wait_until(
        [&] {
            after = x.geometry(*panel);
            return after.left != before.left || after.top != before.top || after.width() != before.width();
        },
        10s))
        << "openbox never answered the request";
    EXPECT_EQ(after.width(), before.width());
    EXPECT_EQ(after.height(), before.height());
    EXPECT_TRUE(demo.keeps_moving()) << "the program stopped after the panel was asked for 32766x32766";
    EXPECT_FALSE(demo.process.wait_exit(0ms).has_value());
}

namespace {

// The test's Xvfb screen (see display.cpp).
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 1024;

// One edge of a window tied to the screen by a -geometry offset: the left
// or top edge `offset` pixels in from the screen's, or with `far` the right
// or bottom edge `offset` pixels in from the screen's far edge, as X means
// a "-" offset.
struct Tie {
    bool far;
    int offset;
};

struct GeometryPlace {
    const char* name;
    const char* value;
    int gravity; // WM_NORMAL_HINTS' win_gravity, as XWMGeometry gives it
    Tie x;
    Tie y;
    int width; // the size asked for (640x480 when the value gives none)
    int height;
};

// The sizes past the screen open at the renderer's limit, which depends on
// the renderer: the program says the size it opens at.
const GeometryPlace GEOMETRY_PLACES[] = {
    {"PlusZeroPlusZero", "+0+0", NorthWestGravity, {false, 0}, {false, 0}, 640, 480},
    {"MinusZeroMinusZero", "-0-0", SouthEastGravity, {true, 0}, {true, 0}, 640, 480},
    {"SmallMinusZeroMinusZero", "320x240-0-0", SouthEastGravity, {true, 0}, {true, 0}, 320, 240},
    {"MinusTenPlusTwenty", "-10+20", NorthEastGravity, {true, 10}, {false, 20}, 640, 480},
    {"PlusFiveMinusSeven", "+5-7", SouthWestGravity, {false, 5}, {true, 7}, 640, 480},
    {"HugeInTheCorner", "8000x8000-0-0", SouthEastGravity, {true, 0}, {true, 0}, 8000, 8000},
    {"HugeWidthInTheCorner", "20000x100-0-0", SouthEastGravity, {true, 0}, {true, 0}, 20000, 100},
    {"HugeHeightInTheCorner", "1x32767-0-0", SouthEastGravity, {true, 0}, {true, 0}, 1, 32767},
};

// Whether the span [first, last] lies as `tie` says on a screen side of
// `screen` pixels. A window manager may keep a window larger than the
// screen from hiding its title bar and left edge off it (openbox does), so
// with `may_cover` such a span covering the whole screen side passes too.
bool tied(int first, int last, const Tie& tie, int screen, bool may_cover)
{
    if (may_cover && last - first + 1 > screen && first <= 0 && last >= screen - 1) {
        return true;
    }
    return tie.far ? last == screen - 1 - tie.offset : first == tie.offset;
}

// The outer box of window `w`, its border included, on the screen.
Box outer_box(Display* dpy, Window w)
{
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(dpy, w, &root, &x, &y, &width, &height, &border, &depth);
    int root_x = 0;
    int root_y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, w, root, -static_cast<int>(border), -static_cast<int>(border), &root_x,
                          &root_y, &child);
    return box_at(root_x, root_y, static_cast<int>(width + 2 * border),
                  static_cast<int>(height + 2 * border));
}

void PrintTo(const GeometryPlace& p, std::ostream* os)
{
    *os << p.value;
}

using GeometryCase = std::tuple<GeometryPlace, const WindowManagerKind*>;

// Each place without a window manager (null) and under openbox; the places
// of a size the screen holds under each other window manager of the table
// too. xfwm4 cuts a window larger than the screen to the screen's size,
// and sets the frame of a window one pixel wide 18 px in from the right
// edge: the sizes past the screen are for the window manager to judge, and
// openbox's answer is the one the table holds.
std::vector<GeometryCase> geometry_cases()
{
    std::vector<GeometryCase> cases;
    for (const GeometryPlace& place : GEOMETRY_PLACES) {
        cases.emplace_back(place, nullptr);
        for (const WindowManagerKind& kind : WINDOW_MANAGERS) {
            if (std::string(kind.name) == OPENBOX.name ||
                (place.width <= SCREEN_WIDTH && place.height <= SCREEN_HEIGHT)) {
                cases.emplace_back(place, &kind);
            }
        }
    }
    return cases;
}

class GeometryPlaces : public testing::TestWithParam<GeometryCase> {};

} // namespace

// A -geometry value places the main window as X means it: without a window
// manager its client area, and under one its frame, title bar and border
// included, lies with the edges the offsets name where they name them, the
// window manager told by the gravity in WM_NORMAL_HINTS. A size past the
// screen is cut to what the renderer draws and keeps the corner its "-"
// offsets name.
TEST_P(GeometryPlaces, TieTheWindowsEdgesToTheScreensAsXMeansThem)
{
    const GeometryPlace& place = std::get<0>(GetParam());
    const WindowManagerKind* kind = std::get<1>(GetParam());
    XSetErrorHandler(ignore_x_error);
    XConnection x;
    std::optional<WindowManager> wm;
    if (kind != nullptr) {
        wm.emplace(x, *kind);
    }
    const ScratchDir scratch;
    const std::string err_path = (scratch.path() / "stderr").string();
    ChildProcess demo(DEMO_BINARY, {"-geometry", place.value}, err_path);
    const auto main_window = x.wait_for_window("GLUT test", SHOW_DEADLINE);
    ASSERT_TRUE(main_window.has_value())
        << "no main window; the program " << (demo.running() ? "runs" : "ended");
    if (wm) {
        ASSERT_TRUE(wm->manages(*main_window)) << "not in _NET_CLIENT_LIST";
    }
    // The program grows the window to its size once its GL context exists,
    // before it opens the panel.
    ASSERT_TRUE(x.wait_for_window("GLUI test", SHOW_DEADLINE).has_value()) << "no panel";
    int width = place.width;
    int height = place.height;
    std::ifstream err(err_path);
    for (std::string line; std::getline(err, line);) {
        const auto at = line.find("; shrinking it to ");
        if (at != std::string::npos) {
            ASSERT_EQ(std::sscanf(line.c_str() + at + 18, "%dx%d", &width, &height), 2) << line;
        }
        // Each window of the table has a part on the screen.
        EXPECT_EQ(line.find("lies wholly outside"), std::string::npos) << line;
    }
    EXPECT_LE(width, place.width);
    EXPECT_LE(height, place.height);

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_NE(XGetWMNormalHints(x.display(), *main_window, &hints, &supplied), 0) << "no WM_NORMAL_HINTS";
    EXPECT_NE(hints.flags & PWinGravity, 0) << "WM_NORMAL_HINTS names no gravity";
    EXPECT_EQ(hints.win_gravity, place.gravity) << "WM_NORMAL_HINTS' win_gravity";

    // What is tied to the screen: the client area alone, or the frame around it.
    Box client{};
    Box tied_box{};
    const auto landed = [&] {
        client = x.geometry(*main_window);
        tied_box = wm ? outer_box(x.display(), frame_of(x.display(), *main_window)) : client;
        return client.width() == width && client.height() == height &&
               tied(tied_box.left, tied_box.right, place.x, SCREEN_WIDTH, wm.has_value()) &&
               tied(tied_box.top, tied_box.bottom, place.y, SCREEN_HEIGHT, wm.has_value());
    };
    EXPECT_TRUE(wait_until(landed, CHANGE_DEADLINE))
        << (wm ? "the frame " : "the window ") << tied_box << " (client area " << client
        << ") never lay with its " << (place.x.far ? "right" : "left") << " edge " << place.x.offset
        << " px and its " << (place.y.far ? "bottom" : "top") << " edge " << place.y.offset
        << " px in from the " << SCREEN_WIDTH << "x" << SCREEN_HEIGHT << " screen's at " << width << "x"
        << height;
    EXPECT_TRUE(demo.running());
}

INSTANTIATE_TEST_SUITE_P(CommandLine, GeometryPlaces, testing::ValuesIn(geometry_cases()),
                         [](const auto& info) {
                             const WindowManagerKind* kind = std::get<1>(info.param);
                             if (kind == nullptr) {
                                 return std::string(std::get<0>(info.param).name) + "WithoutWindowManager";
                             }
                             std::string under = kind->name;
                             under[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(under[0])));
                             return std::string(std::get<0>(info.param).name) + "Under" + under;
                         });
