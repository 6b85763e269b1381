// Buttons under real XTest input: a click calls back once with the button's
// id, only a release over the button counts, and clicks sent back to back
// are all counted.
#include "panel_fixture.h"

#include <GL/freeglut.h>

#include <chrono>
#include <climits>
#include <thread>

class ButtonTest : public PanelTest {};

TEST_F(ButtonTest, ClickCallsBackOnceWithTheButtonsId)
{
    build_demo_panel();
    show();
    click(start);
    ASSERT_TRUE(wait("a callback", [] { return !calls.empty(); }));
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

// So many that the panel queues them for over a second, and its check of
// what X still holds runs again and again in the middle, each time with X
// saying the button is up: a release still in the panel's queue is no lost
// release. (A thousand clicks drain in less than two checks.)
TEST_F(ButtonTest, AFloodOfClicksIsAllCounted)
{
    build_demo_panel();
    show();
    const Box r = rect(start);
    x.move_pointer(xwin, centre_x(r), centre_y(r));
    constexpr int CLICKS = 15000;
    for (int i = 0; i < CLICKS; ++i) {
        x.button(1, true);
        x.button(1, false);
    }
    ASSERT_TRUE(click_exit_and_wait(60s)); // some 4 s here, far more under the sanitizers
    std::vector<int> expected(CLICKS, ID_START_STOP);
    expected.push_back(ID_EXIT);
    EXPECT_TRUE(calls_are(expected));
}

// The release reaches X just before the panel's check of what X still holds,
// in the same turn of GLUT's loop, so X says the button is up while the
// release waits unread on the panel's connection: one check that says so is
// not enough to let the button go, and the click counts once read.
TEST_F(ButtonTest, AReleaseNotYetReadWhenXSaysUpStillClicks)
{
    build_demo_panel();
    show();
    const Box r = rect(start);
    x.move_pointer(xwin, centre_x(r), centre_y(r));
    ASSERT_TRUE(wait_for_drawn(glui_testing::frame_count(panel)));
    const long before = glui_testing::frame_count(panel);
    x.button(1, true);
    // The press handled arms the panel's check, due HELD_CHECK later.
    ASSERT_TRUE(wait_for_drawn(before));
    constexpr int HELD_CHECK_MS = 100; // the panel's period of checking held input
    constexpr int AHEAD_MS = 10;       // this timer is due first, in the same turn
    static XConnection* sender = nullptr;
    static Window panel_xwin = 0;
    sender = &x;
    panel_xwin = xwin;
    glutTimerFunc(
        HELD_CHECK_MS - AHEAD_MS,
        [](int) {
            sender->button(1, false);
            sender->geometry(panel_xwin); // a round trip: X has had the release
        },
        0);
    // GLUT is kept from reading events until both timers are due, so that
    // they run in one turn of its loop, this one first.
    std::this_thread::sleep_for(std::chrono::milliseconds(HELD_CHECK_MS + 2 * AHEAD_MS));
    const auto called = [] { return !calls.empty(); };
    ASSERT_TRUE(wait("the click's callback", called, 2s)) << "the click was lost";
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_TRUE(calls_are({ID_START_STOP, ID_EXIT}));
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
