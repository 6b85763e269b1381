// The panel tests' fixture: one GLUT and one main window per process, a fresh
// panel per test, and XTest input aimed at the panel's controls.
#include "panel_fixture.h"

#include <GL/freeglut.h>

#include <algorithm>

std::vector<Call> calls;
const int* watched = nullptr;
int main_window_keys = 0;

void record_call(int id)
{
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
    const auto [g, e] = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    if (g == got.end() && e == expected.end()) {
        return testing::AssertionSuccess();
    }
    auto failure = testing::AssertionFailure();
    failure << got.size() << " calls where " << expected.size()
            << " were expected; the first to differ, call " << (g - got.begin()) + 1 << ", ";
    if (g == got.end()) {
        return failure << "is missing (id " << *e << " expected)";
    }
    if (e == expected.end()) {
        return failure << "is one too many (id " << *g << ")";
    }
    return failure << "has id " << *g << " where " << *e << " was expected";
}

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
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitWindowPosition(0, 500);
    glutInitWindowSize(320, 240);
    glutInitDisplayMode(GLUT_RGB | GLUT_DEPTH);
    window = glutCreateWindow("glui tests main");
    glutDisplayFunc([] {
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
    });
    glutKeyboardFunc([](unsigned char, int, int) { ++main_window_keys; });
    return window;
}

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
    delete panel;
    panel = nullptr;
    if (xwin != 0) {
        EXPECT_TRUE(wait([&] { return !x.find_window(title).has_value(); }));
    }
}

GLUI* PanelTest::new_panel(int px, int py)
{
    static int serial = 0;
    title = "glui test panel " + std::to_string(++serial);
    panel = GLUI_Master.create_glui(title.c_str(), 0, px, py);
    return panel;
}

void PanelTest::build_demo_panel()
{
    new_panel();
    start = panel->add_button("Start / Stop", ID_START_STOP, record_call);
    panel->add_separator();
    radio = panel->add_radiogroup(&view_mode, ID_VIEW_MODE, record_call);
    r2d = panel->add_radiobutton_to_group(radio, "2D");
    r3d = panel->add_radiobutton_to_group(radio, "3D");
    radio->set_int_val(1);
    spinner = panel->add_spinner("Speed", GLUI_SPINNER_INT, &speed, ID_SPEED, record_call);
    spinner->set_int_limits(0, 10, GLUI_LIMIT_CLAMP);
    spinner->set_int_val(5);
    panel->add_separator();
    exit_button = panel->add_button("Exit", ID_EXIT, record_call);
}

void PanelTest::pump_events()
{
    glutMainLoopEvent();
}

bool PanelTest::wait(const std::function<bool()>& cond, std::chrono::milliseconds deadline)
{
    return wait_until(cond, deadline, [this] { pump_events(); });
}

void PanelTest::show()
{
    ASSERT_TRUE(
        wait([&] { return glui_testing::frame_count(panel) > 0 && x.find_window(title).has_value(); }));
    xwin = *x.find_window(title);
    // The first frame may come before the window took its final size.
    ASSERT_TRUE(wait([&] {
        const Box g = x.geometry(xwin);
        glutSetWindow(panel->get_glut_window_id());
        const bool sized =
            g.width() == glutGet(GLUT_WINDOW_WIDTH) && g.height() == glutGet(GLUT_WINDOW_HEIGHT);
        glutSetWindow(main_window);
        glui_testing::Rect r;
        return sized && glui_testing::control_rect(panel, exit_button != nullptr ? exit_button : start, &r);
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

bool PanelTest::click_exit_and_wait()
{
    const size_t before = calls.size();
    click(exit_button);
    return wait([&] { return calls.size() > before && calls.back().id == ID_EXIT; });
}

bool PanelTest::wait_for_drawn(long frames)
{
    return wait([&] { return glui_testing::frame_count(panel) > frames; });
}

Image PanelTest::pixels(const Box& r)
{
    return x.capture(xwin, r);
}

bool PanelTest::wait_for_change(const Box& r, const Image& before)
{
    return wait([&] { return pixels(r) != before; });
}
