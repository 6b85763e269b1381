// Keys and mouse clicks in the main window of the built program, sent as
// real X input: the camera keys move the axes where the orbit camera puts
// them, r switches between the 3D and 2D views, and everything else is
// ignored, with locks on too. (r and the panel's radio group: panel_e2e.)
#include "demo.h"
#include "scene.h"
#include "x_locks.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The program turns degrees into radians with pi to six decimals, which only
// shows right next to the poles: its 90 degrees is this many true degrees.
constexpr double PROGRAM_RIGHT_ANGLE = 90 * PI_APPROX / 3.14159265358979323846;

Camera orbit(double distance, double azimuth, double elevation)
{
    return Camera{true, distance, azimuth, elevation};
}

} // namespace

struct CameraKeyCase {
    const char* name;
    unsigned long keysym;
    int presses;
    Camera expected;
};

void PrintTo(const CameraKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CameraKeys : public testing::TestWithParam<CameraKeyCase> {};

TEST_P(CameraKeys, MoveTheAxesWhereTheOrbitCameraPutsThem)
{
    const CameraKeyCase& c = GetParam();
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(axes_seen_from(demo.picture(), Camera{}));
    for (int i = 0; i < c.presses; ++i) {
        demo.tap_main(c.keysym);
    }
    EXPECT_TRUE(wait_for_camera(demo, c.expected));
}

// Several presses each, so that every press must count and the axes move far
// enough to tell the cases apart; the last rows press past the bounds.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, CameraKeys,
    testing::Values(
        CameraKeyCase{"RightOrbitsAnticlockwise", XK_Right, 3, orbit(50, 75, 25)},
        CameraKeyCase{"LeftOrbitsClockwise", XK_Left, 3, orbit(50, 45, 25)},
        CameraKeyCase{"UpRaisesTheEye", XK_Up, 3, orbit(50, 60, 40)},
        CameraKeyCase{"DownLowersTheEye", XK_Down, 3, orbit(50, 60, 10)},
        CameraKeyCase{"PageUpMovesAway", XK_Page_Up, 5, orbit(55, 60, 25)},
        CameraKeyCase{"PageDownMovesCloser", XK_Page_Down, 5, orbit(45, 60, 25)},
        CameraKeyCase{"UpStopsJustShortOfStraightAbove", XK_Up, 20, orbit(50, 60, PROGRAM_RIGHT_ANGLE)},
        CameraKeyCase{"DownStopsJustShortOfStraightBelow", XK_Down, 30, orbit(50, 60, -PROGRAM_RIGHT_ANGLE)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindow, RSwitchesTo2DAndBackTo3D)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_FALSE(axes_in_2d(demo.picture()));
    demo.tap_main(XK_r);
    EXPECT_TRUE(wait_for_camera(demo, Camera{false}));
    EXPECT_TRUE(axes_in_2d(demo.picture()));
    demo.tap_main(XK_r);
    EXPECT_TRUE(wait_for_camera(demo, Camera{}));
}

TEST(MainWindow, OrbitKeysIn2DShowOnceBackIn3D)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    demo.tap_main(XK_r);
    ASSERT_TRUE(wait_for_camera(demo, Camera{false}));
    for (unsigned long key : {XK_Right, XK_Right, XK_Up, XK_Page_Up}) {
        demo.tap_main(key);
    }
    demo.tap_main(XK_r);
    EXPECT_TRUE(wait_for_camera(demo, orbit(51, 70, 30)));
}

struct IgnoredInput {
    const char* name;
    std::function<void(Demo&)> send;
};

void PrintTo(const IgnoredInput& c, std::ostream* os)
{
    *os << c.name;
}

class IgnoredInputs : public testing::TestWithParam<IgnoredInput> {};

// With the animation stopped, the input, then r and r again: the first r
// must reach the 2D view (so the input did not toggle the view, and was
// handled before it) and the second the very picture there was before,
// which then stands still.
TEST_P(IgnoredInputs, ChangeNothingOnScreen)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(demo.wait_for_panel());
    Image frozen;
    ASSERT_TRUE(demo.stop_animation(&frozen));
    GetParam().send(demo);
    demo.tap_main(XK_r);
    EXPECT_TRUE(wait_for_camera(demo, Camera{false}));
    demo.tap_main(XK_r);
    EXPECT_TRUE(
        demo.wait_for_picture([&](const Image& p) { return p == frozen; }, "the picture from before"));
    // Still stopped, too: a restarted animation would show within a tick.
    EXPECT_TRUE(demo.stays(frozen));
    EXPECT_TRUE(demo.process.running());
}

static IgnoredInput key(const char* name, unsigned long keysym)
{
    return {name, [keysym](Demo& d) { d.tap_main(keysym); }};
}

static IgnoredInput click(const char* name, unsigned button)
{
    return {name, [button](Demo& d) { d.click_main(200, 150, button); }};
}

INSTANTIATE_TEST_SUITE_P(MainWindow, IgnoredInputs,
                         testing::Values(key("CapitalR", XK_R), key("LetterA", XK_a), key("Home", XK_Home),
                                         key("F1", XK_F1), click("LeftButton", 1), click("MiddleButton", 2),
                                         click("RightButton", 3), click("WheelUp", 4), click("WheelDown", 5)),
                         [](const auto& info) { return std::string(info.param.name); });

struct LockedKeysCase {
    const char* name;
    unsigned locks;
    unsigned long quit; // the quit key tried last
};

void PrintTo(const LockedKeysCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeysUnderLocks : public testing::TestWithParam<LockedKeysCase> {
  protected:
    // Locks off again for a case after this one in the same display.
    void TearDown() override
    {
        XConnection x;
        EXPECT_TRUE(set_locks(x, 0, CHANGE_DEADLINE));
    }
};

// The locks turned on by their keys in the main window, then its keys: the
// camera keys as without locks; r switches the view, except with Caps Lock
// on, where the key types R, which does nothing (case matters); Esc, or q
// (Q under Caps Lock), quits.
TEST_P(KeysUnderLocks, WorkAsWithout)
{
    const LockedKeysCase& c = GetParam();
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(set_locks(demo.x, c.locks, CHANGE_DEADLINE));
    for (unsigned long key : {XK_Right, XK_Right, XK_Right, XK_Up, XK_Up, XK_Up}) {
        demo.tap_main(key);
    }
    for (int i = 0; i < 5; ++i) {
        demo.tap_main(XK_Page_Up);
    }
    ASSERT_TRUE(wait_for_camera(demo, orbit(55, 75, 40))) << "the camera keys with " << lock_names(c.locks);
    const bool caps = (c.locks & CAPS_LOCK) != 0;
    demo.tap_main(XK_r);
    if (!caps) {
        ASSERT_TRUE(wait_for_camera(demo, Camera{false})) << "r with " << lock_names(c.locks);
    }
    // Handled after r: in 3D they show at once, in 2D once r brings 3D back.
    for (int i = 0; i < 5; ++i) {
        demo.tap_main(XK_Page_Down);
    }
    if (!caps) {
        demo.tap_main(XK_r);
    }
    ASSERT_TRUE(wait_for_camera(demo, orbit(50, 75, 40)))
        << (caps ? "R (r under Caps Lock) switched the view" : "r twice, Page Down between");
    demo.tap_main(c.quit);
    const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << XKeysymToString(c.quit) << " with " << lock_names(c.locks)
                                    << " did not end the program";
    EXPECT_EQ(exit_code(*status), 0);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, KeysUnderLocks,
                         testing::Values(LockedKeysCase{"NumLock", NUM_LOCK, XK_Escape},
                                         LockedKeysCase{"CapsLock", CAPS_LOCK, XK_q},
                                         LockedKeysCase{"ScrollLock", SCROLL_LOCK, XK_Escape},
                                         LockedKeysCase{"AllThreeLocks", NUM_LOCK | CAPS_LOCK | SCROLL_LOCK,
                                                        XK_q}),
                         [](const auto& info) { return std::string(info.param.name); });
