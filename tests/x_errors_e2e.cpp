// The built program when X changes under it: another client destroys the
// panel's window (the program goes on without it) or the main window (the
// program ends at once, status 1, one line), shown or unmapped first; a
// window manager that died left the root naming its check window, or none
// (the program starts all the same); the X server dies whatever the panel
// is doing (the program ends at once, status 1, one line).
#include "demo.h"
#include "display.h"
#include "shell.h"
#include "wait.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A window loss is acted on within this, however it came. A hang is what
// these tell from an end: the program itself takes tens of
// milliseconds, and the deadline leaves room for a loaded machine.
constexpr auto LOSS_DEADLINE = CHANGE_DEADLINE;

const std::string PANEL_LOST_LINE = "glui (teapot-demo): the panel's window (X window ";
const std::string MAIN_LOST_LINE = "teapot-demo: the main window was destroyed by another X client";

std::string read_text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test process's standard error in `path` while it lives, so that a
// child started meanwhile keeps writing there.
class StderrTo {
  public:
    explicit StderrTo(const std::string& path) : saved(dup(STDERR_FILENO))
    {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
    }
    ~StderrTo()
    {
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    StderrTo(const StderrTo&) = delete;
    StderrTo& operator=(const StderrTo&) = delete;

  private:
    int saved;
};

// The program on the test's display with its standard error in a file.
class Watched {
  public:
    Watched() : err_path((scratch.path() / "stderr").string()), redirect(std::in_place, err_path)
    {
        redirect.reset();
    }

    // The program's own lines, without the leak checker's list of the
    // suppressions it used that the sanitizer build appends at exit.
    std::vector<std::string> error_lines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : lines_of(read_text(err_path))) {
            if (line.rfind("-----", 0) == 0) {
                break;
            }
            lines.push_back(line);
        }
        return lines;
    }

    // Waits until the program has written `line` as a whole line of its own;
    // no longer once it has ended, when all it wrote is there.
    bool wait_for_line(const std::string& start, std::chrono::milliseconds deadline)
    {
        bool said = false;
        wait_until(
            [&] {
                const bool ended = !demo.process.running(); // asked first: a line before the end is read
                for (const std::string& line : error_lines()) {
                    said = said || line.rfind(start, 0) == 0;
                }
                return said || ended;
            },
            deadline);
        return said;
    }

    ScratchDir scratch;
    std::string err_path;
    std::optional<StderrTo> redirect;
    Demo demo;
};

// Another client of the display: it destroys `w` and waits until the server has.
void destroy_from_outside(Window w)
{
    XConnection other;
    XDestroyWindow(other.display(), w);
    XSync(other.display(), False);
}

enum class Before { nothing, space_held_in_panel, unmapped };

struct LossCase {
    const char* name;
    Before before;
};

enum class Lost { panel, main_window };

// Both windows shown, then what the case does before the window `lost`
// names is lost.
void prepare(Demo& demo, Before before, Lost lost)
{
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(demo.wait_for_panel());
    if (before == Before::space_held_in_panel) {
        // Space held on the focused Start / Stop button: its held-key
        // check runs on timers while the window goes.
        demo.x.focus(demo.panel_window);
        demo.x.move_pointer(demo.panel_window, centre_x(demo.controls.start_stop),
                            centre_y(demo.controls.start_stop));
        demo.x.key(XK_space, true);
    }
    if (before == Before::unmapped) {
        // As another client or a window manager hides it: no event that
        // freeglut passes on comes when such a window is destroyed later.
        XConnection other;
        XUnmapWindow(other.display(), lost == Lost::main_window ? demo.main_window : demo.panel_window);
        XSync(other.display(), False);
        // The program handles events in order: once it has answered input
        // to the other window, it has seen the unmapping too.
        if (lost == Lost::main_window) {
            demo.click_panel(demo.controls.radio_2d);
            ASSERT_TRUE(demo.wait_for_selected_view(0))
                << "the panel did not answer with the main window hidden";
        } else {
            ASSERT_TRUE(demo.press_r_twice()) << "the main window did not answer with the panel hidden";
        }
    }
}

void PrintTo(const LossCase& c, std::ostream* os)
{
    *os << c.name;
}

const LossCase LOSS_CASES[] = {{"Idle", Before::nothing},
                               {"SpaceHeldInPanel", Before::space_held_in_panel},
                               {"Unmapped", Before::unmapped}};

std::string case_name(const testing::TestParamInfo<LossCase>& info)
{
    return info.param.name;
}

} // namespace

class PanelDestroyed : public testing::TestWithParam<LossCase> {};

// The program goes on without its panel: the main window still answers
// its keys, and Esc still ends it with status 0.
TEST_P(PanelDestroyed, TheProgramGoesOnWithTheMainWindow)
{
    Watched w;
    Demo& demo = w.demo;
    ASSERT_NO_FATAL_FAILURE(prepare(demo, GetParam().before, Lost::panel));
    destroy_from_outside(demo.panel_window);
    EXPECT_TRUE(w.wait_for_line(PANEL_LOST_LINE, LOSS_DEADLINE))
        << "no word of the lost panel in time or before the program ended; stderr:\n"
        << read_text(w.err_path);
    demo.x.key(XK_space, false);
    ASSERT_TRUE(demo.process.running())
        << "ended with status " << exit_code(demo.process.wait_exit(0ms).value_or(0))
        << " (below 0: killed by that signal) when its panel was destroyed; stderr:\n"
        << read_text(w.err_path);

    demo.tap_main(XK_r);
    EXPECT_TRUE(wait_for_camera(demo, Camera{false})) << "r no longer switches to the 2D view";
    demo.tap_main(XK_r);
    EXPECT_TRUE(wait_for_camera(demo, Camera{})) << "r no longer switches back to the 3D view";

    demo.tap_main(XK_Escape);
    const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "Esc did not end the program without its panel";
    EXPECT_EQ(exit_code(*status), 0);
    EXPECT_EQ(w.error_lines().size(), 1U) << "stderr:\n" << read_text(w.err_path);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelDestroyed, testing::ValuesIn(LOSS_CASES), case_name);

class MainWindowDestroyed : public testing::TestWithParam<LossCase> {};

// Without its main window the program has nothing left to show: it ends
// at once with status 1 and one line, with or without a click after.
TEST_P(MainWindowDestroyed, TheProgramEndsWithStatusOneAndOneLine)
{
    Watched w;
    Demo& demo = w.demo;
    ASSERT_NO_FATAL_FAILURE(prepare(demo, GetParam().before, Lost::main_window));
    const Window main_window = demo.main_window;
    destroy_from_outside(main_window);
    // A click where the window was: the program must not wait for it.
    demo.x.button(1, true);
    demo.x.button(1, false);
    const auto status = demo.process.wait_exit(LOSS_DEADLINE);
    demo.x.key(XK_space, false);
    ASSERT_TRUE(status.has_value()) << "still running long after its main window was destroyed; stderr:\n"
                                    << read_text(w.err_path);
    EXPECT_EQ(exit_code(*status), 1);
    EXPECT_EQ(w.error_lines(), std::vector<std::string>{MAIN_LOST_LINE});
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowDestroyed, testing::ValuesIn(LOSS_CASES), case_name);

// What a window manager that was killed leaves behind: the root's
// _NET_SUPPORTING_WM_CHECK names a window that no longer exists, or none
// at all (0). The property is the desktop's, so the program only says so;
// it starts as without a window manager, and Exit ends it with status 0.
enum class CheckWindow { destroyed, zero };

struct StaleCase {
    const char* name;
    CheckWindow named;
};

void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.name;
}

const StaleCase STALE_CASES[] = {{"DestroyedWindow", CheckWindow::destroyed},
                                 {"WindowZero", CheckWindow::zero}};

class StaleWindowManagerCheck : public testing::TestWithParam<StaleCase> {};

TEST_P(StaleWindowManagerCheck, TheProgramStartsSaysSoOnceAndExitEndsIt)
{
    // This connection stays open for the test: the dead window's id stays
    // its own, so the program cannot be handed the same id for a window of its own.
    XConnection holder;
    Display* dpy = holder.display();
    const Window root = DefaultRootWindow(dpy);
    Window gone = 0;
    if (GetParam().named == CheckWindow::destroyed) {
        gone = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
    }
    XChangeProperty(dpy, root, XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&gone), 1);
    if (gone != 0) {
        XDestroyWindow(dpy, gone);
    }
    XSync(dpy, False);

    Watched w;
    Demo& demo = w.demo;
    ASSERT_TRUE(demo.wait_until_shown()) << "stderr:\n" << read_text(w.err_path);
    ASSERT_TRUE(demo.wait_for_panel());
    demo.click_panel(demo.controls.exit);
    const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "Exit did not end the program";
    EXPECT_EQ(exit_code(*status), 0);
    const std::vector<std::string> lines = w.error_lines();
    ASSERT_EQ(lines.size(), 1U) << "stderr:\n" << read_text(w.err_path);
    EXPECT_EQ(lines[0].rfind("teapot-demo: the root window names ", 0), 0U) << lines[0];
    EXPECT_NE(lines[0].find("xprop -root -remove _NET_SUPPORTING_WM_CHECK"), std::string::npos) << lines[0];

    // The root's property is left as it was.
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(dpy, root, XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                                 XA_WINDOW, &type, &format, &count, &after, &data),
              Success);
    ASSERT_EQ(count, 1U);
    EXPECT_EQ(*reinterpret_cast<const unsigned long*>(data), gone);
    XFree(data);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleWindowManagerCheck, testing::ValuesIn(STALE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The test's own connection to a server about to die: Xlib's default would
// end the test process at its first request after the loss.
int ignore_io_error(Display* /*display*/)
{
    return 0;
}

void outlive_connection(Display* /*display*/, void* /*data*/) {}

void survive_server_loss(Display* dpy)
{
    XSetIOErrorHandler(ignore_io_error);
    XSetIOErrorExitHandler(dpy, outlive_connection, nullptr);
}

// What the panel is doing when the server dies: its timers (an arrow's or
// a key's repeat, the held-key checks) and the frames they ask for are
// where the program used to hang.
enum class Doing { idle, arrow_held, down_held_in_field, drag, editing };

struct ActivityCase {
    const char* name;
    Doing doing;
};

void PrintTo(const ActivityCase& c, std::ostream* os)
{
    *os << c.name;
}

const ActivityCase ACTIVITY_CASES[] = {{"Idle", Doing::idle},
                                       {"SpinnerArrowHeld", Doing::arrow_held},
                                       {"DownHeldInTheSpeedField", Doing::down_held_in_field},
                                       {"DragInThePanel", Doing::drag},
                                       {"EditingTheSpeedField", Doing::editing}};

// Starts what the case names and leaves it going (a button or key held, an
// edit unfinished), once the panel's picture shows that the program has it.
void start_doing(Demo& demo, Doing doing)
{
    if (doing == Doing::idle) {
        return;
    }
    const Image before = demo.panel_picture();
    XConnection& x = demo.x;
    x.focus(demo.panel_window);
    switch (doing) {
    case Doing::arrow_held: // each repeat a step and a frame
        x.move_pointer(demo.panel_window, centre_x(demo.controls.speed_up), centre_y(demo.controls.speed_up));
        x.button(1, true);
        break;
    case Doing::down_held_in_field: // the field steps down at each repeat
        demo.click_panel(demo.controls.speed_field);
        x.type("9");
        x.key(XK_Down, true);
        break;
    case Doing::drag: // along Start / Stop, held, so that it shows pressed
        x.move_pointer(demo.panel_window, demo.controls.start_stop.left + 4,
                       centre_y(demo.controls.start_stop));
        x.button(1, true);
        for (int step = 1; step <= 8; ++step) {
            x.move_pointer(demo.panel_window, demo.controls.start_stop.left + 4 + 8 * step,
                           centre_y(demo.controls.start_stop));
        }
        break;
    case Doing::editing: // typed, not yet entered
        demo.click_panel(demo.controls.speed_field);
        x.type("37");
        break;
    case Doing::idle:
        break;
    }
    ASSERT_TRUE(wait_until([&] { return !(demo.panel_picture() == before); }, CHANGE_DEADLINE))
        << "the panel never showed what was started";
}

// The hang came in some runs only (6 of 15 with an arrow held): each case
// loses its server this many times.
constexpr int LOSS_ROUNDS = 5;
// It takes a few milliseconds, a hang for ever: the deadline leaves room
// for a loaded machine (the figure itself is the benchmark's business).
constexpr auto SERVER_LOSS_DEADLINE = CHANGE_DEADLINE;

} // namespace

class ServerKilled : public testing::TestWithParam<ActivityCase> {};

// The X server dies at once (SIGKILL, as in a crash) while the panel does
// what the case names: the program ends at once, status 1, having said
// one line of its own that names the display, and nothing of Xlib's.
TEST_P(ServerKilled, TheProgramEndsAtOnceWithOneLineNamingTheDisplay)
{
    for (int round = 1; round <= LOSS_ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of " + std::to_string(LOSS_ROUNDS));
        ExtraDisplay server;
        const DisplayIs on_it(server.name());
        Watched w;
        Demo& demo = w.demo;
        ASSERT_TRUE(demo.wait_until_shown()) << "stderr:\n" << read_text(w.err_path);
        ASSERT_TRUE(demo.wait_for_panel());
        ASSERT_NO_FATAL_FAILURE(start_doing(demo, GetParam().doing));
        survive_server_loss(demo.x.display());
        server.kill_now();
        const auto status = demo.process.wait_exit(SERVER_LOSS_DEADLINE);
        ASSERT_TRUE(status.has_value()) << "still running 10 s after its X server died; stderr:\n"
                                        << read_text(w.err_path);
        EXPECT_EQ(exit_code(*status), 1) << "stderr:\n" << read_text(w.err_path);
        EXPECT_EQ(w.error_lines(),
                  std::vector<std::string>{"teapot-demo: lost the X display \"" + server.name() +
                                           "\" (its server ended or closed the connection)"});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerKilled, testing::ValuesIn(ACTIVITY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });
