// The panel tests' fixture: one GLUT and one main window per process, a fresh
// panel per test, and XTest input aimed at the panel's controls.
#include "panel_fixture.h"

#include "scene.h"

#include <GL/freeglut.h>
#include <X11/keysym.h>

#include <algorithm>
#include <sstream>

// Shared by the whole process, because GLUT and GLUI callbacks are plain functions with no fixture
// to write to; SetUp empties it, so a test sees its own calls only.
std::vector<Call> calls;
const int* watched = nullptr;
int main_window_keys = 0;

void record_call(int id)
{
    // The value is copied at the moment of the call, so later changes of the variable leave the
    // log as it was; with nothing watched, 0 is logged.
    calls.push_back({id, watched != nullptr ? *watched : 0});
}

std::vector<int> call_ids()
{
    std::vector<int> ids;
    ids.reserve(calls.size());
    for (const Call& c : calls) {
        ids.push_back(c.id);
    }
    return ids;
}

testing::AssertionResult calls_are(const std::vector<int>& expected)
{
    const std::vector<int> got = call_ids();
    // With both ends given, mismatch stops at the end of the shorter list, so lists of unequal
    // length are fine. For ids {1, 2} against {1, 3} it stops at the second pair, reported as call
    // 2.
    const auto [g, e] = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    if (g == got.end() && e == expected.end()) {
        return testing::AssertionSuccess();
    }
    auto failure = testing::AssertionFailure();
    failure << got.size() << " calls where " << expected.size()
            << " were expected; the first to differ, call " << (g - got.begin()) + 1 << ", ";
    // Both iterators at their ends has returned already, so here `e` still points at an id;
    // likewise `g` in the next branch.
    if (g == got.end()) {
        return failure << "is missing (id " << *e << " expected)";
    }
    if (e == expected.end()) {
        return failure << "is one too many (id " << *g << ")";
    }
    return failure << "has id " << *g << " where " << *e << " was expected";
}

// Creates the window on the first call and hands back the same id afterwards, since glutInit may
// run only once in a process.
static int ensure_main_window()
{
    static int window = 0;
    if (window != 0) {
        return window;
    }
    static int argc = 1;
    static char name[] = "glui_tests";
    static char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    // By default freeglut ends the program when a window is closed, which would take the remaining
    // tests with it.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitWindowPosition(0, 500);
    glutInitWindowSize(320, 240);
    glutInitDisplayMode(GLUT_RGB | GLUT_DEPTH);
    window = glutCreateWindow("glui tests main");
    glutDisplayFunc([] {
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
    });
    // Counts in a global because GLUT takes a plain function pointer, which a lambda with captures
    // can't become.
    glutKeyboardFunc([](unsigned char, int, int) { ++main_window_keys; });
    return window;
}

// The members bear the same names as the program's globals, so `::` is needed to bind the
// references to the globals and not to themselves.
PanelTest::PanelTest() : view_mode(::view_mode), speed(::speed) {}

void PanelTest::SetUp()
{
    main_window = ensure_main_window();
    glutSetWindow(main_window);
    calls.clear();
    watched = nullptr;
    main_window_keys = 0;
}

void PanelTest::TearDown()
{
    // The library hands panels out for good; the tests end them so that the
    // next test's panel is alone on the screen.
    if (panel == ::panel) {
        ::panel = nullptr; // the program's handles of it go with it
        ::view_radio = nullptr;
        ::speed_spinner = nullptr;
    }
    delete panel;
    panel = nullptr;
    // Only show() sets xwin, so a panel never shown isn't waited for. The demo panel has the same
    // title in each test, and a window still closing could be taken for the next test's.
    if (xwin != 0) {
        EXPECT_TRUE(wait("the panel's window to close", [&] { return !x.find_window(title).has_value(); }));
    }
}

GLUI* PanelTest::new_panel(int px, int py)
{
    static int serial = 0;
    title = "glui test panel " + std::to_string(++serial);
    panel = GLUI_Master.create_glui(title.c_str(), 0, px, py);
    return panel;
}

// The control of `kind` reporting `id`, the nth of them in the order added;
// a failure names what the program's panel lacks.
template <class Kind> Kind* demo_control(const GLUI* panel, int id, const char* what, int nth = 0)
{
    for (GLUI_Control* c : glui_testing::controls(panel)) {
        // The countdown runs only for controls whose type and id both match. With nth = 1 the
        // first match lowers it to 0 and the second is returned.
        auto* k = dynamic_cast<Kind*>(c);
        if (k != nullptr && c->user_id == id && nth-- == 0) {
            return k;
        }
    }
    ADD_FAILURE() << "the program's panel has no " << what;
    return nullptr;
}

void PanelTest::build_demo_panel()
{
    // Must come first: it fills the globals `panel`, `view_radio` and `speed_spinner` that are
    // copied below.
    build_panel(record_call);
    panel = ::panel;
    title = "GLUI test";
    radio = view_radio;
    spinner = speed_spinner;
    start = demo_control<GLUI_Button>(panel, ID_START_STOP, "button with id ID_START_STOP");
    r2d = demo_control<GLUI_RadioButton>(panel, ID_VIEW_MODE, "first radio button of ID_VIEW_MODE");
    r3d = demo_control<GLUI_RadioButton>(panel, ID_VIEW_MODE, "second radio button of ID_VIEW_MODE", 1);
    exit_button = demo_control<GLUI_Button>(panel, ID_EXIT, "button with id ID_EXIT");
}

void PanelTest::show_demo_panel_watching_speed()
{
    build_demo_panel();
    show();
    // `speed` is a reference, so this is the address of the program's own variable, not of a copy
    // in the fixture.
    watched = &speed;
    focus_panel();
}

std::vector<const GLUI_Control*> PanelTest::focus_stops() const
{
    std::vector<const GLUI_Control*> stops;
    for (const GLUI_Control* c : glui_testing::controls(panel)) {
        if (dynamic_cast<const GLUI_Separator*>(c) == nullptr &&
            dynamic_cast<const GLUI_RadioGroup*>(c) == nullptr) {
            stops.push_back(c);
        }
    }
    return stops;
}

int PanelTest::stop_index(const GLUI_Control* control) const
{
    const auto stops = focus_stops();
    const auto at = std::find(stops.begin(), stops.end(), control);
    if (at == stops.end()) {
        ADD_FAILURE() << "the control \"" << (control != nullptr ? control->name : std::string("(none)"))
                      << "\" is no focus stop of the panel";
        // The failure is recorded but the test goes on, so callers get a usable index; tabs_to
        // then taps once.
        return 0;
    }
    return static_cast<int>(at - stops.begin());
}

void PanelTest::tabs_to(const GLUI_Control* control)
{
    // From no focus the first Tab lands on stop 0, so stop 2 takes three taps, hence `<=`.
    for (int i = 0; i <= stop_index(control); ++i) {
        tap(XK_Tab);
    }
}

void PanelTest::pump_events()
{
    // Handles what is pending and returns, where glutMainLoop would keep control.
    glutMainLoopEvent();
}

testing::AssertionResult PanelTest::wait(const std::string& what, const std::function<bool()>& cond,
                                         std::chrono::milliseconds deadline)
{
    // The panel draws and calls back only from GLUT's loop in this same thread, so waiting without
    // pumping would never see the condition come true.
    if (wait_until(cond, deadline, [this] { pump_events(); })) {
        return testing::AssertionSuccess() << "saw " << what << " within " << deadline.count() << " ms";
    }
    return testing::AssertionFailure() << "waited " << deadline.count() << " ms for " << what;
}

void PanelTest::show()
{
    // A failed ASSERT leaves show() only, not the test that called it; xwin then stays 0.
    ASSERT_TRUE(wait("the panel \"" + title + "\" to draw a frame and map its window", [&] {
        return glui_testing::frame_count(panel) > 0 && x.find_window(title).has_value();
    }));
    xwin = *x.find_window(title);
    // The first frame may come before the window took its final size.
    const GLUI_Control* last = exit_button != nullptr ? exit_button : start;
    ASSERT_TRUE(wait("the panel's window to take the size GLUT gave it, with its control \"" +
                         (last != nullptr ? last->name : std::string("(none)")) + "\" drawn",
                     [&] {
                         const Box g = x.geometry(xwin);
                         // glutGet answers for the current window, so the panel is made current
                         // for the comparison with X's size, and the main window is put back on
                         // every pass.
                         glutSetWindow(panel->get_glut_window_id());
                         const bool sized = g.width() == glutGet(GLUT_WINDOW_WIDTH) &&
                                            g.height() == glutGet(GLUT_WINDOW_HEIGHT);
                         glutSetWindow(main_window);
                         glui_testing::Rect r;
                         return sized && glui_testing::control_rect(panel, last, &r);
                     }));
}

Box PanelTest::rect(const GLUI_Control* control, Part part)
{
    glui_testing::Rect r;
    EXPECT_TRUE(glui_testing::control_rect(panel, control, &r, part));
    return to_box(r);
}

void PanelTest::move_to(const GLUI_Control* control, Part part)
{
    // Takes the place from the latest frame, so the panel must have been drawn. A control at x =
    // 10, 20 wide, spans 10..29 and is aimed at 19.
    const Box r = rect(control, part);
    x.move_pointer(xwin, centre_x(r), centre_y(r));
}

void PanelTest::click(const GLUI_Control* control, Part part)
{
    const Box r = rect(control, part);
    x.click(xwin, centre_x(r), centre_y(r));
}

void PanelTest::focus_panel()
{
    x.focus(xwin);
}

void PanelTest::type(const std::string& text)
{
    x.type(text);
}

void PanelTest::tap(unsigned long keysym)
{
    x.tap(keysym);
}

testing::AssertionResult PanelTest::click_exit_and_wait(std::chrono::milliseconds deadline)
{
    // Counted before the click, so an earlier callback with the same id can't satisfy the wait;
    // the size test also guards back() against an empty log.
    const size_t before = calls.size();
    const int id = exit_button->user_id;
    click(exit_button);
    auto waited = wait(
        "the callback of \"" + exit_button->name + "\" (id " + std::to_string(id) + ") after a click on it",
        [&] { return calls.size() > before && calls.back().id == id; }, deadline);
    if (!waited) {
        // Streaming into the result extends its message and leaves it a failure.
        waited << "; the calls so far:";
        for (const Call& c : calls) {
            waited << " " << c.id;
        }
    }
    return waited;
}

// Passing the current frame count waits for the next frame: with 3, it succeeds once the count
// reaches 4.
testing::AssertionResult PanelTest::wait_for_drawn(long frames)
{
    return wait("frame " + std::to_string(frames + 1) + " of the panel",
                [&] { return glui_testing::frame_count(panel) > frames; });
}

Image PanelTest::pixels(const Box& r)
{
    return x.capture(xwin, r);
}

// Uses Box's stream output, so a box from (10, 20) to (29, 39) reads "[10..29] x [20..39]
// (20x20+10+20)".
static std::string box_text(const Box& b)
{
    std::ostringstream os;
    os << b;
    return os.str();
}

testing::AssertionResult PanelTest::wait_for_change(const Box& r, const Image& before)
{
    // Captures the region afresh on every check, so `before` has to be a picture of the same
    // region taken ahead of the input that should change it.
    return wait("a change of the panel's pixels in " + box_text(r), [&] { return pixels(r) != before; });
}
