// The radio group: clicks call back only on a change and after the live
// variable holds the new value; set_int_val changes the picture but calls
// nothing, and ignores values that name no button.
#include "panel_fixture.h"

#include <climits>

class RadioTest : public PanelTest {
  protected:
    // The radio button's circle, where the selection dot is drawn.
    Box circle(const GLUI_RadioButton* b)
    {
        const Box r = rect(b);
        const int inset = r.height() / 4;
        const int side = r.height() / 2;
        return {r.left + inset, r.top + inset, r.left + inset + side - 1, r.top + inset + side - 1};
    }
};

TEST_F(RadioTest, ClickOnAnotherButtonCallsBackAfterWritingTheLiveVariable)
{
    build_demo_panel();
    show();
    watched = &view_mode;
    ASSERT_EQ(radio->get_int_val(), 1);
    click(r2d);
    ASSERT_TRUE(wait("the click's callback", [] { return !calls.empty(); }));
    EXPECT_EQ(calls[0].id, ID_VIEW_MODE);
    EXPECT_EQ(calls[0].live, 0);
    EXPECT_EQ(radio->get_int_val(), 0);
    click(r3d);
    ASSERT_TRUE(click_exit_and_wait());
    ASSERT_EQ(call_ids(), (std::vector<int>{ID_VIEW_MODE, ID_VIEW_MODE, ID_EXIT}));
    EXPECT_EQ(calls[1].live, 1);
    EXPECT_EQ(view_mode, 1);
}

TEST_F(RadioTest, ClickOnTheSelectedButtonCallsNothing)
{
    build_demo_panel();
    show();
    click(r3d);
    click(r3d);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_EXIT}));
    EXPECT_EQ(view_mode, 1);
}

TEST_F(RadioTest, SetIntValRedrawsWithoutCallingBack)
{
    build_demo_panel();
    show();
    const Image dot_off = pixels(circle(r2d));
    const Image dot_on = pixels(circle(r3d));
    ASSERT_NE(dot_off, dot_on);
    radio->set_int_val(0);
    EXPECT_EQ(glutGetWindow(), main_window);
    EXPECT_EQ(view_mode, 0);
    EXPECT_EQ(radio->get_int_val(), 0);
    // Nothing but the redisplay the call posted draws the panel here.
    ASSERT_TRUE(wait("the dot to move back to 2D",
                     [&] { return pixels(circle(r2d)) == dot_on && pixels(circle(r3d)) == dot_off; }));
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_EXIT}));
}

TEST_F(RadioTest, ValuesNamingNoButtonChangeNothing)
{
    build_demo_panel();
    show();
    for (int v : {INT_MIN, -1, 2, 3, INT_MAX}) {
        SCOPED_TRACE(v);
        radio->set_int_val(v);
        EXPECT_EQ(radio->get_int_val(), 1);
        EXPECT_EQ(view_mode, 1);
    }
    // Still a working group afterwards.
    click(r2d);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_VIEW_MODE, ID_EXIT}));
}

TEST_F(RadioTest, InitialValueComesFromTheLiveVariable)
{
    new_panel();
    int live = 1;
    GLUI_RadioGroup* with_live = panel->add_radiogroup(&live);
    panel->add_radiobutton_to_group(with_live, "zero");
    GLUI_RadioButton* one = panel->add_radiobutton_to_group(with_live, "one");
    GLUI_RadioGroup* plain = panel->add_radiogroup();
    GLUI_RadioButton* plain_zero = panel->add_radiobutton_to_group(plain, "zero");
    GLUI_RadioButton* plain_one = panel->add_radiobutton_to_group(plain, "one");
    exit_button = panel->add_button("Exit", ID_EXIT, record_call);
    show();
    EXPECT_EQ(with_live->get_int_val(), 1);
    EXPECT_EQ(plain->get_int_val(), 0);
    EXPECT_EQ(live, 1);
    // Drawn as selected: the same dot as the plain group's first button.
    EXPECT_EQ(pixels(circle(one)), pixels(circle(plain_zero)));
    EXPECT_NE(pixels(circle(one)), pixels(circle(plain_one)));
}
