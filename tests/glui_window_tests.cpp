// The panel window: where it opens, its size fitted to the controls, GLUT's
// current window left alone by every building call, the main window's GL
// state kept as it was, and no frames while nothing happens; a window's
// size as the renderer asks it, once another client has destroyed it.
#include "panel_fixture.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class WindowTest : public PanelTest {
  protected:
    // Lets the start-up exposures and reshapes settle: the frame count once
    // no frame has run for 300 ms (giving up after 20 such waits).
    long settled_frame_count()
    {
        long frames = glui_testing::frame_count(panel);
        for (int i = 0;
             i < 20 && wait(
                           "a frame", [&] { return glui_testing::frame_count(panel) != frames; }, 300ms);
             ++i) {
            frames = glui_testing::frame_count(panel);
        }
        return frames;
    }
    struct Size {
        int w, h;
    };
    Size panel_size()
    {
        glutSetWindow(panel->get_glut_window_id());
        const Size s{glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)};
        glutSetWindow(main_window);
        return s;
    }
    // Every rectangle lies inside the window with a margin, and the window
    // is no more than a margin larger than what they cover.
    void expect_fitted(const std::vector<const GLUI_Control*>& controls)
    {
        const Size s = panel_size();
        int right = 0;
        int bottom = 0;
        for (const GLUI_Control* c : controls) {
            SCOPED_TRACE(c->name);
            const Box r = rect(c);
            EXPECT_GE(r.left, 4);
            EXPECT_GE(r.top, 4);
            EXPECT_LE(r.right + 1, s.w - 4);
            EXPECT_LE(r.bottom + 1, s.h - 4);
            right = std::max(right, r.right + 1);
            bottom = std::max(bottom, r.bottom + 1);
        }
        EXPECT_LE(s.w - right, 24);
        EXPECT_LE(s.h - bottom, 24);
    }
};

TEST_F(WindowTest, BuildingCallsLeaveTheCurrentWindowAlone)
{
    GLUI_RadioGroup* g = nullptr;
    GLUI_Spinner* s = nullptr;
    int live = 0;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"create_glui", [&] { new_panel(); }},
        {"add_button", [&] { start = panel->add_button("Button", 1, record_call); }},
        {"add_separator", [&] { panel->add_separator(); }},
        {"add_radiogroup", [&] { g = panel->add_radiogroup(&live, 2, record_call); }},
        {"add_radiobutton_to_group", [&] { panel->add_radiobutton_to_group(g, "a"); }},
        {"add_radiobutton_to_group again", [&] { panel->add_radiobutton_to_group(g, "b"); }},
        {"radio set_int_val", [&] { g->set_int_val(1); }},
        {"add_spinner", [&] { s = panel->add_spinner("Spin", GLUI_SPINNER_INT, &live, 3, record_call); }},
        {"set_int_limits", [&] { s->set_int_limits(0, 3); }},
        {"spinner set_int_val", [&] { s->set_int_val(2); }},
        {"show", [&] { show(); }},
        {"add_button once shown", [&] { exit_button = panel->add_button("Exit", ID_EXIT, record_call); }},
        {"set_int_val once shown", [&] { s->set_int_val(1); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        glutSetWindow(main_window);
        step();
        EXPECT_EQ(glutGetWindow(), main_window);
    }
}

TEST_F(WindowTest, OpensAtTheGivenPositionWithItsTitle)
{
    new_panel(300, 200);
    exit_button = panel->add_button("Exit", ID_EXIT, record_call);
    show();
    const Box g = x.geometry(xwin);
    EXPECT_EQ(g.left, 300);
    EXPECT_EQ(g.top, 200);
    EXPECT_NE(panel->get_glut_window_id(), main_window);
}

TEST_F(WindowTest, IsSizedToFitItsControls)
{
    build_demo_panel();
    show();
    expect_fitted({start, radio, r2d, r3d, spinner, exit_button});
    const Box up = rect(spinner, Part::spinner_up);
    EXPECT_LE(up.right + 1, panel_size().w - 4);
    const Box g = x.geometry(xwin);
    EXPECT_EQ(g.width(), panel_size().w);
    EXPECT_EQ(g.height(), panel_size().h);
}

TEST_F(WindowTest, GrowsForWideLabelsAndLaterControls)
{
    build_demo_panel();
    show();
    const Size before = panel_size();
    GLUI_Button* wide = panel->add_button("A button whose label is much wider than the others");
    GLUI_RadioGroup* g = panel->add_radiogroup();
    GLUI_RadioButton* long_choice = panel->add_radiobutton_to_group(g, "A radio button with a long name too");
    GLUI_Spinner* s = panel->add_spinner("A spinner with a long label");
    ASSERT_TRUE(wait("the panel to grow round the controls added", [&] {
        glui_testing::Rect r;
        return panel_size().h > before.h && glui_testing::control_rect(panel, s, &r);
    }));
    EXPECT_GT(panel_size().w, before.w);
    expect_fitted({start, radio, spinner, exit_button, wide, g, long_choice, s});
}

TEST_F(WindowTest, UntouchedPanelRunsNoFrames)
{
    build_demo_panel();
    show();
    const long frames = settled_frame_count();
    EXPECT_FALSE(wait(
        "a frame of an untouched panel", [&] { return glui_testing::frame_count(panel) != frames; }, 1s));
    EXPECT_FALSE(glui_testing::repeat_timer_pending(panel));
    move_to(start);
    EXPECT_TRUE(wait_for_drawn(frames));
}

TEST_F(WindowTest, BurstOfPointerMotionIsAnsweredByFewFramesEndingAtTheLastPlace)
{
    build_demo_panel();
    show();
    const long frames = settled_frame_count();
    // Sixty moves across the panel, all queued before the panel reads any,
    // ending over Exit: the hover highlight must end up there.
    const Box target = rect(exit_button);
    const auto before = pixels(target);
    const Box s = rect(start);
    constexpr int MOVES = 60;
    for (int i = 0; i < MOVES; ++i) {
        x.move_pointer(xwin, s.left + (i * 7) % s.width(), centre_y(s) + (i % 3));
    }
    x.move_pointer(xwin, centre_x(target), centre_y(target));
    EXPECT_TRUE(wait_for_change(target, before));
    EXPECT_LT(glui_testing::frame_count(panel) - frames, MOVES / 4);
}

// The main window's GL state, as far as a panel's opening, frames and
// font texture could change it, by name.
static std::map<std::string, std::vector<double>> main_gl_state()
{
    std::map<std::string, std::vector<double>> state;
    const auto floats = [&](const char* name, GLenum what, int n) {
        std::vector<GLfloat> v(static_cast<size_t>(n));
        glGetFloatv(what, v.data());
        state[name].assign(v.begin(), v.end());
    };
    const auto enabled = [&](const char* name, GLenum what) {
        // One value, not a braced list: g++ 14's bounds check misreads a
        // one-element list copied into a vector under the sanitizers.
        state[name].assign(1, glIsEnabled(what) ? 1.0 : 0.0);
    };
    floats("clear colour", GL_COLOR_CLEAR_VALUE, 4);
    floats("viewport", GL_VIEWPORT, 4);
    floats("scissor box", GL_SCISSOR_BOX, 4);
    floats("line width", GL_LINE_WIDTH, 1);
    floats("current colour", GL_CURRENT_COLOR, 4);
    floats("matrix mode", GL_MATRIX_MODE, 1);
    floats("projection", GL_PROJECTION_MATRIX, 16);
    floats("modelview", GL_MODELVIEW_MATRIX, 16);
    floats("draw buffer", GL_DRAW_BUFFER, 1);
    floats("2D texture bound", GL_TEXTURE_BINDING_2D, 1);
    floats("blend function", GL_BLEND_SRC, 1);
    floats("unpack alignment", GL_UNPACK_ALIGNMENT, 1);
    floats("polygon mode", GL_POLYGON_MODE, 2);
    enabled("scissor test", GL_SCISSOR_TEST);
    enabled("blend", GL_BLEND);
    enabled("depth test", GL_DEPTH_TEST);
    enabled("2D texturing", GL_TEXTURE_2D);
    enabled("culling", GL_CULL_FACE);
    enabled("vertex array", GL_VERTEX_ARRAY);
    enabled("colour array", GL_COLOR_ARRAY);
    enabled("texture coordinate array", GL_TEXTURE_COORD_ARRAY);
    return state;
}

TEST_F(WindowTest, PanelLeavesTheMainWindowsGLStateAlone)
{
    // Set before the panel opens, which makes its font texture.
    glutSetWindow(main_window);
    glClearColor(0.25F, 0.5F, 0.75F, 1.0F);
    glViewport(3, 4, 50, 60);
    glScissor(5, 6, 70, 80);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glLineWidth(3.0F);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor4f(0.1F, 0.2F, 0.3F, 0.4F);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 2, -3, 4, -5, 6);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_PROJECTION); // left as the mode in force
    const auto before = main_gl_state();
    build_demo_panel();
    show();
    glutSetWindow(main_window);
    glViewport(3, 4, 50, 60); // again: GLUT's reshape of the main window set its own
    click(start);
    click(spinner, Part::spinner_up);
    radio->set_int_val(0);
    ASSERT_TRUE(click_exit_and_wait());
    glutSetWindow(main_window);
    const auto after = main_gl_state();
    for (const auto& [name, value] : before) {
        EXPECT_EQ(after.at(name), value) << name;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, 320, 240);
}

TEST_F(WindowTest, TwoPanelsKeepTheirOwnControls)
{
    build_demo_panel();
    show();
    GLUI* first = panel;
    const Window first_x = xwin;
    GLUI* second = GLUI_Master.create_glui("glui second panel", 0, 500, 100);
    GLUI_Button* other = second->add_button("Other", 7, record_call);
    // Its window opens as GLUT's loop next turns.
    std::optional<Window> second_x;
    ASSERT_TRUE(wait("the second panel's window",
                     [&] { return (second_x = x.find_window("glui second panel")).has_value(); }));
    glui_testing::Rect r;
    ASSERT_TRUE(wait("the second panel's button to be drawn",
                     [&] { return glui_testing::control_rect(second, other, &r); }));
    x.click(*second_x, centre_x(to_box(r)), centre_y(to_box(r)));
    ASSERT_TRUE(wait("the second panel's button's callback", [] { return !calls.empty(); }));
    click(spinner, Part::spinner_down);
    panel = first;
    xwin = first_x;
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{7, ID_SPEED, ID_EXIT}));
    EXPECT_EQ(speed, 4);
    delete second;
}

// Mesa's software renderer sizes its buffers by XGetGeometry's answer
// without looking at the call's status, and the library answers it: once
// another client has destroyed a window, the answer is the one last given
// for it (a window never asked of: all zeros), never what the caller's
// variables held, which the renderer would take as the size and draw past.
TEST_F(WindowTest, SizeAskedOfADestroyedWindowIsTheLastOneGiven)
{
    XConnection other;
    Display* dpy = x.display();
    const Window root = DefaultRootWindow(dpy);
    const Window asked = XCreateSimpleWindow(dpy, root, 17, 23, 123, 45, 2, 0, 0);
    const Window never_asked = XCreateSimpleWindow(dpy, root, 0, 0, 64, 64, 0, 0, 0);
    XSync(dpy, False);
    struct Answer {
        Window root;
        int x, y;
        unsigned width, height, border, depth;
    };
    const auto ask = [&](Window w, Status* status) {
        // What a caller's stack might hold.
        Answer a{0xdead, -7777, -7777, 0xdeadbeef, 0xdeadbeef, 99, 99};
        *status = XGetGeometry(dpy, w, &a.root, &a.x, &a.y, &a.width, &a.height, &a.border, &a.depth);
        return a;
    };
    Status status = 0;
    const Answer before = ask(asked, &status);
    ASSERT_NE(status, 0) << "the window's size could not be asked while it existed";
    EXPECT_EQ(before.width, 123U);
    EXPECT_EQ(before.height, 45U);

    XDestroyWindow(other.display(), asked);
    XDestroyWindow(other.display(), never_asked);
    XSync(other.display(), False);
    const XErrorHandler previous = XSetErrorHandler(ignore_x_error);
    const Answer after = ask(asked, &status);
    EXPECT_EQ(status, 0) << "X answered for a destroyed window";
    const Answer unknown = ask(never_asked, &status);
    XSync(dpy, False);
    XSetErrorHandler(previous);

    EXPECT_EQ(after.root, before.root);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.width, before.width) << "the width left as the caller's variable held it";
    EXPECT_EQ(after.height, before.height) << "the height left as the caller's variable held it";
    EXPECT_EQ(after.border, before.border);
    EXPECT_EQ(after.depth, before.depth);
    EXPECT_EQ(unknown.root, 0U);
    EXPECT_EQ(unknown.x, 0);
    EXPECT_EQ(unknown.y, 0);
    EXPECT_EQ(unknown.width, 0U) << "the width left as the caller's variable held it";
    EXPECT_EQ(unknown.height, 0U) << "the height left as the caller's variable held it";
    EXPECT_EQ(unknown.border, 0U);
    EXPECT_EQ(unknown.depth, 0U);
}
