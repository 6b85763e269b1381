// The panel window: where it opens, its size fitted to the controls, GLUT's
// current window left alone by every building call, GL state kept to the
// panel's own context, and no frames while nothing happens.
#include "panel_fixture.h"

#include <GL/freeglut.h>

#include <algorithm>

class WindowTest : public PanelTest {
  protected:
    // Lets the start-up exposures and reshapes settle: the frame count once
    // no frame has run for 300 ms (giving up after 20 such waits).
    long settled_frame_count()
    {
        long frames = glui_testing::frame_count(panel);
        for (int i = 0; i < 20 && wait([&] { return glui_testing::frame_count(panel) != frames; }, 300ms);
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
    ASSERT_TRUE(wait([&] {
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
    EXPECT_FALSE(wait([&] { return glui_testing::frame_count(panel) != frames; }, 1s));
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

TEST_F(WindowTest, PanelFramesLeaveTheMainWindowsGLStateAlone)
{
    build_demo_panel();
    show(); // the main window has had its reshape by now, which sets the viewport
    glutSetWindow(main_window);
    glClearColor(0.25F, 0.5F, 0.75F, 1.0F);
    glViewport(3, 4, 50, 60);
    glEnable(GL_SCISSOR_TEST);
    glLineWidth(3.0F);
    glDisable(GL_BLEND);
    click(start);
    click(spinner, Part::spinner_up);
    radio->set_int_val(0);
    ASSERT_TRUE(click_exit_and_wait());
    glutSetWindow(main_window);
    GLfloat clear[4];
    GLint viewport[4];
    GLfloat line = 0;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_LINE_WIDTH, &line);
    EXPECT_FLOAT_EQ(clear[0], 0.25F);
    EXPECT_FLOAT_EQ(clear[1], 0.5F);
    EXPECT_FLOAT_EQ(clear[2], 0.75F);
    EXPECT_EQ(viewport[0], 3);
    EXPECT_EQ(viewport[1], 4);
    EXPECT_EQ(viewport[2], 50);
    EXPECT_EQ(viewport[3], 60);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FLOAT_EQ(line, 3.0F);
    glDisable(GL_SCISSOR_TEST);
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
    ASSERT_TRUE(wait([&] { return (second_x = x.find_window("glui second panel")).has_value(); }));
    glui_testing::Rect r;
    ASSERT_TRUE(wait([&] { return glui_testing::control_rect(second, other, &r); }));
    x.click(*second_x, centre_x(to_box(r)), centre_y(to_box(r)));
    ASSERT_TRUE(wait([] { return !calls.empty(); }));
    click(spinner, Part::spinner_down);
    panel = first;
    xwin = first_x;
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{7, ID_SPEED, ID_EXIT}));
    EXPECT_EQ(speed, 4);
    delete second;
}
