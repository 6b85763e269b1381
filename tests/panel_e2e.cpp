// The control panel of the built program, used the way a person would: its
// window beside the main one, the view choice and how the main window
// follows it, the speed spinner's arrows and typed values, and Exit. Every
// case runs on a desktop at scale 1 and at 2x, clicking where the controls
// are drawn at that scale.
#include "controls.h"
#include "demo.h"
#include "scaled_panel.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

void click_times(Demo& demo, const Box& control, int times)
{
    for (int i = 0; i < times; ++i) {
        demo.click_panel(control);
    }
}

// The parameter is the desktop's scale, set before the program starts.
class Panel : public testing::TestWithParam<int> {
  protected:
    Panel() : demo(at_desktop_scale(GetParam())) {}
    void SetUp() override
    {
        ASSERT_TRUE(demo.wait_until_shown());
        ASSERT_TRUE(wait_for_scaled_panel(demo, GetParam()));
        ASSERT_TRUE(sized_for_scale(demo.x.geometry(demo.panel_window), demo.layout.read(), GetParam()));
    }
    Demo demo;
};

// Room the panel may leave between its controls and its edges at scale 1.
constexpr int MAX_MARGIN = 30;

} // namespace

TEST_P(Panel, OpensBesideTheMainWindowSizedToItsControls)
{
    const Box g = demo.x.geometry(demo.panel_window);
    EXPECT_EQ(g.left, 660);
    EXPECT_EQ(g.top, 0);
    const Box m = demo.x.geometry(demo.main_window);
    EXPECT_EQ(m.left, 0);
    EXPECT_EQ(m.top, 0);
    EXPECT_EQ(m.width(), 640);
    EXPECT_EQ(m.height(), 480);
    // Seen as a user sees them: each control the tests know has the shape
    // it should where the program says it drew it.
    PanelControls seen{};
    ASSERT_TRUE(see_scaled_controls(demo, GetParam(), &seen));
    const auto agree = [](const char* what, const Box& eye, const Box& told) {
        EXPECT_TRUE(told.left <= centre_x(eye) && centre_x(eye) <= told.right && told.top <= centre_y(eye) &&
                    centre_y(eye) <= told.bottom)
            << what << ": seen at " << eye << ", reported at " << told;
    };
    const PanelControls& c = demo.controls;
    agree("Start / Stop", seen.start_stop, c.start_stop);
    agree("2D", seen.radio_2d, c.radio_2d);
    agree("3D", seen.radio_3d, c.radio_3d);
    agree("the speed field", seen.speed_field, c.speed_field);
    agree("the down arrow", seen.speed_down, c.speed_down);
    agree("the up arrow", seen.speed_up, c.speed_up);
    agree("Exit", seen.exit, c.exit);
    const int margin = MAX_MARGIN * GetParam();
    EXPECT_LE(c.start_stop.top, margin);
    EXPECT_LE(c.start_stop.left, margin);
    EXPECT_GE(c.start_stop.right, g.width() - 1 - margin);
    EXPECT_GE(c.exit.bottom, g.height() - 1 - margin);
    // Top to bottom in the order they were added.
    EXPECT_LT(c.start_stop.bottom, c.radio_2d.top);
    EXPECT_LT(c.radio_2d.bottom, c.radio_3d.top);
    EXPECT_LT(c.radio_3d.bottom, c.speed_field.top);
    EXPECT_LT(c.speed_field.bottom, c.exit.top);
}

TEST_P(Panel, StartsWith3DSelectedAndThe3DView)
{
    EXPECT_EQ(selected_view(demo.panel_picture(), demo.controls), 1);
    EXPECT_TRUE(axes_seen_from(demo.picture(), Camera{}));
}

// Clicks sent back to back, faster than frames are drawn, each count once:
// after an even number the teapot still moves, after an odd one it stops.
TEST_P(Panel, StartStopCountsEveryFastClick)
{
    click_times(demo, demo.controls.start_stop, 2);
    ASSERT_TRUE(demo.press_r_twice());
    EXPECT_TRUE(demo.keeps_moving());
    click_times(demo, demo.controls.start_stop, 3);
    ASSERT_TRUE(demo.press_r_twice());
    Image still;
    ASSERT_TRUE(demo.wait_until_still(&still));
    EXPECT_TRUE(demo.stays(still));
}

TEST_P(Panel, ViewChoiceShowsWithinATickWhileRunning)
{
    demo.click_panel(demo.controls.radio_2d);
    EXPECT_TRUE(demo.wait_for_selected_view(0));
    EXPECT_TRUE(wait_for_camera(demo, Camera{false}));
    demo.click_panel(demo.controls.radio_3d);
    EXPECT_TRUE(demo.wait_for_selected_view(1));
    EXPECT_TRUE(wait_for_camera(demo, Camera{}));
}

TEST_P(Panel, ViewChoiceWhileStoppedWaitsForTheNextRedraw)
{
    Image frozen;
    ASSERT_TRUE(demo.stop_animation(&frozen));
    demo.click_panel(demo.controls.radio_2d);
    ASSERT_TRUE(demo.wait_for_selected_view(0));
    EXPECT_TRUE(demo.stays(frozen));
    // Any redraw shows it; Right only turns the 3D orbit, which 2D ignores.
    demo.tap_main(XK_Right);
    EXPECT_TRUE(wait_for_camera(demo, Camera{false}));
}

TEST_P(Panel, RKeyMovesTheRadioSelection)
{
    demo.tap_main(XK_r);
    EXPECT_TRUE(demo.wait_for_selected_view(0));
    EXPECT_TRUE(wait_for_camera(demo, Camera{false}));
    demo.tap_main(XK_r);
    EXPECT_TRUE(demo.wait_for_selected_view(1));
    EXPECT_TRUE(wait_for_camera(demo, Camera{}));
}

// Four steps down from the starting speed of 5 leave it moving, the fifth
// stops it, and one step up moves it again.
TEST_P(Panel, SpeedStartsAtFiveAndTheArrowsStepByOne)
{
    click_times(demo, demo.controls.speed_down, 4);
    ASSERT_TRUE(demo.press_r_twice());
    EXPECT_TRUE(demo.keeps_moving());
    demo.click_panel(demo.controls.speed_down);
    ASSERT_TRUE(demo.press_r_twice());
    Image still;
    EXPECT_TRUE(demo.wait_until_still(&still));
    EXPECT_TRUE(demo.stays(still));
    demo.click_panel(demo.controls.speed_up);
    EXPECT_TRUE(demo.keeps_moving());
}

// Held at 0, not taken to -1: one step up from there moves the teapot.
TEST_P(Panel, SpeedArrowStopsAtZero)
{
    click_times(demo, demo.controls.speed_down, 6);
    ASSERT_TRUE(demo.press_r_twice());
    ASSERT_TRUE(demo.wait_until_still());
    demo.click_panel(demo.controls.speed_up);
    EXPECT_TRUE(demo.keeps_moving());
}

// A speed above the top typed becomes the top, so that many steps down
// reach 0 (from the typed value they would not).
TEST_P(Panel, TypedSpeedIsHeldAtTheTop)
{
    ASSERT_EQ(SPEED_MIN, 0) << "the steps below count down to 0";
    demo.type_speed(std::to_string(SPEED_MAX + 5) + "\n");
    click_times(demo, demo.controls.speed_down, SPEED_MAX - 1);
    ASSERT_TRUE(demo.press_r_twice());
    EXPECT_TRUE(demo.keeps_moving());
    demo.click_panel(demo.controls.speed_down);
    ASSERT_TRUE(demo.press_r_twice());
    EXPECT_TRUE(demo.wait_until_still());
}

TEST_P(Panel, SpeedFieldShowsTheValue)
{
    const auto field = [&] { return demo.x.capture(demo.panel_window, demo.controls.speed_field); };
    const Image five = field();
    demo.click_panel(demo.controls.speed_up);
    EXPECT_TRUE(wait_until([&] { return field() != five; }, CHANGE_DEADLINE))
        << "the Speed field never changed from 5 after a click on its up arrow";
    demo.click_panel(demo.controls.speed_down);
    EXPECT_TRUE(wait_until([&] { return field() == five; }, CHANGE_DEADLINE))
        << "the Speed field never showed 5 again after a click on its down arrow";
}

TEST_P(Panel, ExitEndsTheProcessWithStatusZero)
{
    demo.click_panel(demo.controls.exit);
    const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(exit_code(*status), 0);
}

// The tests click and read the controls they know; a control the program
// gained since is named here, once, rather than lost in every suite.
TEST(PanelControls, AreAllOnesTheTestsKnow)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(demo.wait_for_panel());
    const std::vector<std::string> unknown = unknown_controls(demo.layout.read());
    std::string names;
    for (const std::string& u : unknown) {
        names += (names.empty() ? "" : ", ") + u;
    }
    EXPECT_TRUE(unknown.empty())
        << "the panel has controls the tests do not know (tests/support/panel_layout.h): " << names;
}

INSTANTIATE_TEST_SUITE_P(Scales, Panel, testing::Values(1, 2), [](const testing::TestParamInfo<int>& info) {
    return "x" + std::to_string(info.param);
});
