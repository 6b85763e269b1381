// The animation of the built program seen from outside: the teapot slides
// along x while the axes stay put, Start / Stop freezes and resumes it, and
// the panel's speed sets how far it goes per tick, down to standing still.
#include "demo.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The 2D view, where the teapot's travel along x is plain sideways motion.
testing::AssertionResult switch_to_2d(Demo& demo)
{
    demo.tap_main(XK_r);
    return wait_for_camera(demo, Camera{false});
}

} // namespace

TEST(Animation, TeapotMovesWhileTheAxesStay)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    const Image first = demo.picture();
    Image later;
    EXPECT_TRUE(demo.wait_for_picture(
        [&](const Image& p) {
            later = p;
            return !same_colour_set(p, first, YELLOW);
        },
        "the teapot somewhere else"));
    EXPECT_TRUE(axes_seen_from(later, Camera{}));
}

TEST(Animation, TeapotSlidesSidewaysOnlyIn2D)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(switch_to_2d(demo));
    const auto start = bounding_box(demo.picture(), YELLOW);
    ASSERT_TRUE(start.has_value());
    std::optional<Box> moved;
    ASSERT_TRUE(demo.wait_for_picture(
        [&](const Image& p) {
            moved = bounding_box(p, YELLOW);
            return moved && std::abs(moved->left - start->left) >= 5 &&
                   std::abs(moved->right - start->right) >= 5;
        },
        "the teapot moved sideways by 5 pixels"));
    // y stays 5 and the view looks straight down z: the rows do not change.
    EXPECT_NEAR(moved->top, start->top, 1);
    EXPECT_NEAR(moved->bottom, start->bottom, 1);
}

TEST(Animation, StartStopFreezesAndResumes)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(demo.wait_for_panel());
    Image frozen;
    ASSERT_TRUE(demo.stop_animation(&frozen));
    EXPECT_TRUE(demo.stays(frozen));
    demo.click_panel(demo.controls.start_stop);
    EXPECT_TRUE(demo.keeps_moving());
}

TEST(Animation, ResumesFromWhereItStopped)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(demo.wait_for_panel());
    ASSERT_TRUE(switch_to_2d(demo));
    // Away from its starting place first, so that a restart from the
    // beginning would show as a jump.
    const auto start = bounding_box(demo.picture(), YELLOW);
    ASSERT_TRUE(start.has_value());
    ASSERT_TRUE(demo.wait_for_picture(
        [&](const Image& p) {
            const auto b = bounding_box(p, YELLOW);
            return b && std::abs(b->left - start->left) >= 40;
        },
        "the teapot 40 pixels from where it started"));
    Image frozen;
    ASSERT_TRUE(demo.stop_animation(&frozen, Camera{false}));
    const auto stopped_at = bounding_box(frozen, YELLOW);
    demo.click_panel(demo.controls.start_stop);
    ASSERT_TRUE(demo.wait_for_change(frozen));
    const auto resumed_at = bounding_box(demo.picture(), YELLOW);
    ASSERT_TRUE(stopped_at && resumed_at);
    // A tick moves the teapot at most 5 sin(5 degrees) scene units, about
    // 8 pixels here; allow for a capture that missed a frame or two.
    EXPECT_LE(std::abs(resumed_at->left - stopped_at->left), 24);
}

TEST(Animation, TwoQuickClicksOnStartStopLeaveItRunning)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(demo.wait_for_panel());
    const Box& button = demo.controls.start_stop;
    demo.x.move_pointer(demo.panel_window, centre_x(button), centre_y(button));
    for (int i = 0; i < 2; ++i) {
        demo.x.button(1, true);
        demo.x.button(1, false);
    }
    demo.x.move_pointer(demo.main_window, 320, 240);
    ASSERT_TRUE(demo.press_r_twice());
    EXPECT_TRUE(demo.keeps_moving());
}

TEST(Animation, SpeedZeroStandsStillWhileRunningAndASpeedAgainMovesIt)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(demo.wait_for_panel());
    demo.type_speed("0\n");
    ASSERT_TRUE(demo.press_r_twice());
    Image still;
    ASSERT_TRUE(demo.wait_until_still(&still));
    EXPECT_TRUE(demo.stays(still));
    demo.type_speed("3\n");
    EXPECT_TRUE(demo.keeps_moving());
}
