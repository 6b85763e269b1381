// Buttons under real XTest input: a click calls back once with the button's
// id, only a release over the button counts, and clicks sent back to back
// are all counted.
#include "panel_fixture.h"

#include <algorithm>
#include <climits>

class ButtonTest : public PanelTest {};

TEST_F(ButtonTest, ClickCallsBackOnceWithTheButtonsId)
{
    build_demo_panel();
    show();
    click(start);
    ASSERT_TRUE(wait([] { return !calls.empty(); }));
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_START_STOP, ID_EXIT}));
}

// Where the pointer goes between press and release; none of these is a click.
struct MissedClick {
    const char* what;
    std::function<void(PanelTest&, XConnection&, Window)> run;
};

TEST_F(ButtonTest, NoCallUnlessReleasedOverThePressedButton)
{
    build_demo_panel();
    show();
    const Box s = rect(start);
    const Box sep = rect(radio); // anything that is not a button
    const Box e = rect(exit_button);
    glutSetWindow(panel->get_glut_window_id());
    const int width = glutGet(GLUT_WINDOW_WIDTH);
    glutSetWindow(main_window);
    struct Case {
        const char* what;
        int press_x, press_y, release_x, release_y;
    };
    const Case cases[] = {
        {"released beside the radio buttons", centre_x(s), centre_y(s), sep.right + 5, centre_y(sep)},
        {"released on another button", centre_x(s), centre_y(s), centre_x(e), centre_y(e)},
        {"released outside the window", centre_x(s), centre_y(s), width + 40, centre_y(s)},
        {"pressed elsewhere, released on it", sep.right + 5, centre_y(sep), centre_x(s), centre_y(s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        x.move_pointer(xwin, c.press_x, c.press_y);
        x.button(1, true);
        x.move_pointer(xwin, c.release_x, c.release_y);
        x.button(1, false);
        ASSERT_TRUE(click_exit_and_wait());
        EXPECT_EQ(call_ids(), (std::vector<int>{ID_EXIT}));
    }
}

TEST_F(ButtonTest, BackToBackClicksAreAllCounted)
{
    build_demo_panel();
    show();
    const Box r = rect(start);
    x.move_pointer(xwin, centre_x(r), centre_y(r));
    for (int i = 0; i < 5; ++i) {
        x.button(1, true);
        x.button(1, false);
    }
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_START_STOP, ID_START_STOP, ID_START_STOP, ID_START_STOP,
                                            ID_START_STOP, ID_EXIT}));
}

// So many that the panel queues them and its check of what X still holds
// runs in the middle: a release still in the queue is no lost release.
TEST_F(ButtonTest, AFloodOfClicksIsAllCounted)
{
    build_demo_panel();
    show();
    const Box r = rect(start);
    x.move_pointer(xwin, centre_x(r), centre_y(r));
    constexpr int CLICKS = 1000;
    for (int i = 0; i < CLICKS; ++i) {
        x.button(1, true);
        x.button(1, false);
    }
    ASSERT_TRUE(click_exit_and_wait());
    std::vector<int> expected(CLICKS, ID_START_STOP);
    expected.push_back(ID_EXIT);
    const std::vector<int> got = call_ids();
    EXPECT_EQ(std::count(got.begin(), got.end(), ID_START_STOP), CLICKS);
    EXPECT_EQ(got, expected);
}

TEST_F(ButtonTest, BackToBackArrowClicksStepOnceEach)
{
    build_demo_panel();
    show();
    spinner->set_int_val(0);
    watched = &speed;
    const Box up = rect(spinner, Part::spinner_up);
    x.move_pointer(xwin, centre_x(up), centre_y(up));
    for (int i = 0; i < 5; ++i) {
        x.button(1, true);
        x.button(1, false);
    }
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(spinner->get_int_val(), 5);
    ASSERT_EQ(calls.size(), 6U);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(calls[i].id, ID_SPEED);
        EXPECT_EQ(calls[i].live, i + 1);
    }
}

TEST_F(ButtonTest, NullCallbacksAndLiveVariablesAreSafe)
{
    new_panel();
    GLUI_Button* b = panel->add_button("No callback");
    GLUI_RadioGroup* g = panel->add_radiogroup();
    GLUI_RadioButton* first = panel->add_radiobutton_to_group(g, "first");
    GLUI_RadioButton* second = panel->add_radiobutton_to_group(g, "second");
    GLUI_Spinner* s = panel->add_spinner("Plain");
    exit_button = panel->add_button("Exit", ID_EXIT, record_call);
    show();
    EXPECT_EQ(g->get_int_val(), 0);
    EXPECT_EQ(s->get_int_val(), 0);
    click(b);
    click(second);
    click(s, Part::spinner_up);
    click(s, Part::spinner_up);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(g->get_int_val(), 1);
    EXPECT_EQ(s->get_int_val(), 2);
    click(first);
    s->set_int_val(INT_MIN);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(g->get_int_val(), 0);
    EXPECT_EQ(s->get_int_val(), INT_MIN); // no limits: kept as given
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_EXIT, ID_EXIT}));
}
