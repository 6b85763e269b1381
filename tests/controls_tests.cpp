// The main window's keyboard, special-key and mouse handlers and the panel's
// control callback, called as GLUT and GLUI call them; redraw requests are
// seen in the main window's pixels (redraw.h).
#include "camera.h"
#include "controls.h"
#include "probe.h"
#include "program.h"
#include "redraw.h"
#include "scene.h"
#include "snapshot.h"

#include <GL/glui.h>
#include <GL/glui_testing.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double NINETY_DEGREES = degrees_to_radians(90); // with the program's short pi
constexpr double TOP = 1.5707959999999999;                // elevation after 13 Up presses from the start
constexpr double BOTTOM = -1.5707959999999996;            // after 23 Down presses

class Controls : public testing::Test {
  protected:
    void SetUp() override
    {
        start_program();
        reset_scene(); // stopped, so only the handlers under test can redraw
        ASSERT_TRUE(settle_main_window());
    }
    void TearDown() override { reset_scene(); }
};

// GLUT calls the main window's handlers with the main window current.
void press(unsigned char key)
{
    glutSetWindow(main_window);
    keyboard(key, 100, 100);
}

void press_special(int key, int times = 1)
{
    glutSetWindow(main_window);
    for (int i = 0; i < times; ++i) {
        special_key(key, 100, 100);
    }
}

Vec3 orbit_eye()
{
    return {distance * std::cos(elevation) * std::cos(azimuth),
            distance * std::cos(elevation) * std::sin(azimuth), distance * std::sin(elevation)};
}

void expect_eye(const Vec3& expected)
{
    const Vec3 eye = eye_position(read_gl_matrices());
    const double tolerance = 1e-5 * std::max(1.0, distance);
    EXPECT_NEAR(eye.x, expected.x, tolerance) << "eye " << eye << " expected " << expected;
    EXPECT_NEAR(eye.y, expected.y, tolerance) << "eye " << eye << " expected " << expected;
    EXPECT_NEAR(eye.z, expected.z, tolerance) << "eye " << eye << " expected " << expected;
}

// Dies with status 0 in a child process. The child is a fresh run of this
// test binary on a display of its own: a forked copy of this process would
// share its X connection, and the exit handlers of GLUT and of the private
// display would tear down the parent's windows and server.
void expect_quits(const std::function<void()>& action)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(action(), testing::ExitedWithCode(0), "");
}

} // namespace

TEST_F(Controls, KeysOtherThanQuitAndRDoNothing)
{
    for (int key = 0; key <= 255; ++key) {
        if (key == 27 || key == 'Q' || key == 'q' || key == 'r') {
            continue;
        }
        SCOPED_TRACE("key " + std::to_string(key));
        const SceneSnapshot before = snapshot_scene();
        mark_main_window();
        press(static_cast<unsigned char>(key));
        EXPECT_EQ(snapshot_scene(), before);
        EXPECT_TRUE(still_marked_after_events()) << "a redraw was asked for";
    }
}

struct QuitKey {
    unsigned char code;
    std::string name;
};

void PrintTo(const QuitKey& k, std::ostream* os)
{
    *os << k.name;
}

class ControlsQuit : public Controls, public testing::WithParamInterface<QuitKey> {};

TEST_P(ControlsQuit, KeyEndsTheProgramWithStatus0)
{
    const unsigned char code = GetParam().code;
    expect_quits([code] { press(code); });
}

INSTANTIATE_TEST_SUITE_P(Keys, ControlsQuit,
                         testing::Values(QuitKey{27, "Esc"}, QuitKey{'Q', "Q"}, QuitKey{'q', "q"}),
                         [](const testing::TestParamInfo<QuitKey>& info) { return info.param.name; });

// r switches 2D / 3D through the radio group, so the panel follows; the
// window is cleared at once and redrawn with the other camera.
TEST_F(Controls, RTogglesTheViewWithThePanelFollowing)
{
    SceneSnapshot expected = snapshot_scene();
    for (const int mode : {0, 1, 0, 1}) {
        SCOPED_TRACE(mode != 0 ? "to 3D" : "to 2D");
        mark_main_window();
        press('r');
        expected.view_mode = mode;
        expected.radio_value = mode;
        EXPECT_EQ(snapshot_scene(), expected);
        const Image after_key = read_main_window();
        EXPECT_TRUE(probe_rect_absent(after_key, whole(after_key), MARKER))
            << "the window is not cleared by the key itself";
        ASSERT_TRUE(redrawn_after_events());
        glutSetWindow(main_window);
        expect_eye(mode != 0 ? orbit_eye() : Vec3{0, 0, EYE_2D_HEIGHT});
    }
}

// From 25 degrees the repeated additions fall just short of 85, so the 13th
// Up press still steps, to just under 90; later presses add nothing.
TEST_F(Controls, UpStopsOneStepPastTheLimit)
{
    double expected = START_ELEVATION;
    for (int press_number = 1; press_number <= 12; ++press_number) {
        press_special(GLUT_KEY_UP);
        expected += ANGLE_STEP;
        ASSERT_EQ(elevation, expected) << "press " << press_number;
    }
    EXPECT_EQ(elevation, 1.4835295555555554);
    EXPECT_LT(elevation, ELEVATION_LIMIT);
    press_special(GLUT_KEY_UP);
    EXPECT_EQ(elevation, 1.4835295555555554 + ANGLE_STEP);
    EXPECT_EQ(elevation, TOP);
    EXPECT_LT(elevation, NINETY_DEGREES);
    press_special(GLUT_KEY_UP, 20);
    EXPECT_EQ(elevation, TOP);
}

TEST_F(Controls, DownStopsJustAboveMinus90After23Presses)
{
    press_special(GLUT_KEY_DOWN, 22);
    EXPECT_EQ(elevation, -1.4835295555555552);
    EXPECT_GT(elevation, -ELEVATION_LIMIT);
    press_special(GLUT_KEY_DOWN);
    EXPECT_EQ(elevation, BOTTOM);
    EXPECT_GT(elevation, -NINETY_DEGREES);
    press_special(GLUT_KEY_DOWN, 20);
    EXPECT_EQ(elevation, BOTTOM);
}

TEST_F(Controls, PageDownStopsAtExactly2After48Presses)
{
    for (int press_number = 1; press_number <= 48; ++press_number) {
        press_special(GLUT_KEY_PAGE_DOWN);
        ASSERT_EQ(distance, START_DISTANCE - press_number);
    }
    EXPECT_EQ(distance, 2.0);
    press_special(GLUT_KEY_PAGE_DOWN, 10);
    EXPECT_EQ(distance, 2.0);
    press_special(GLUT_KEY_PAGE_UP);
    EXPECT_EQ(distance, 3.0);
}

TEST_F(Controls, PageUpHasNoBound)
{
    press_special(GLUT_KEY_PAGE_UP, 1000);
    EXPECT_EQ(distance, 1050.0);
}

// Each press moves the azimuth by exactly one step; 72 presses go very
// nearly once around (2 × 3.141592), and the value is never wrapped.
TEST_F(Controls, LeftAndRightStepTheAzimuthWithoutWrapping)
{
    struct Way {
        int key;
        double sign;
    };
    for (const Way way : {Way{GLUT_KEY_RIGHT, 1.0}, Way{GLUT_KEY_LEFT, -1.0}}) {
        SCOPED_TRACE(way.key == GLUT_KEY_RIGHT ? "Right" : "Left");
        azimuth = START_AZIMUTH;
        for (int press_number = 1; press_number <= 72; ++press_number) {
            const double before = azimuth;
            press_special(way.key);
            ASSERT_EQ(azimuth, way.key == GLUT_KEY_RIGHT ? before + ANGLE_STEP : before - ANGLE_STEP)
                << "press " << press_number;
        }
        EXPECT_NEAR(azimuth, START_AZIMUTH + way.sign * 2 * PI_APPROX, 1e-12);
        press_special(way.key, 72);
        EXPECT_NEAR(azimuth, START_AZIMUTH + way.sign * 4 * PI_APPROX, 1e-12);
    }
    EXPECT_EQ(elevation, START_ELEVATION);
    EXPECT_EQ(distance, START_DISTANCE);
}

struct SpecialCase {
    std::string name;
    int key;
    std::function<void()> set_up;               // the state before the press
    std::function<void(SceneSnapshot&)> change; // what the press does to it
};

void PrintTo(const SpecialCase& c, std::ostream* os)
{
    *os << c.name;
}

class ControlsSpecial : public Controls, public testing::WithParamInterface<SpecialCase> {};

// Every one of the six keys asks for a redraw, also when a bound held the
// value back; the bounds are strict and tested before the step.
TEST_P(ControlsSpecial, ChangesOneValueAndRedraws)
{
    const SpecialCase& c = GetParam();
    c.set_up();
    SceneSnapshot expected = snapshot_scene();
    c.change(expected);
    mark_main_window();
    press_special(c.key);
    EXPECT_EQ(snapshot_scene(), expected);
    EXPECT_TRUE(redrawn_after_events());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ControlsSpecial,
    testing::Values(
        SpecialCase{"Left", GLUT_KEY_LEFT, [] {},
                    [](SceneSnapshot& s) { s.azimuth = START_AZIMUTH - ANGLE_STEP; }},
        SpecialCase{"Right", GLUT_KEY_RIGHT, [] {},
                    [](SceneSnapshot& s) { s.azimuth = START_AZIMUTH + ANGLE_STEP; }},
        SpecialCase{"Up", GLUT_KEY_UP, [] {},
                    [](SceneSnapshot& s) { s.elevation = START_ELEVATION + ANGLE_STEP; }},
        SpecialCase{"Down", GLUT_KEY_DOWN, [] {},
                    [](SceneSnapshot& s) { s.elevation = START_ELEVATION - ANGLE_STEP; }},
        SpecialCase{"PageUp", GLUT_KEY_PAGE_UP, [] {}, [](SceneSnapshot& s) { s.distance = 51.0; }},
        SpecialCase{"PageDown", GLUT_KEY_PAGE_DOWN, [] {}, [](SceneSnapshot& s) { s.distance = 49.0; }},
        SpecialCase{"UpAtTheTop", GLUT_KEY_UP, [] { elevation = TOP; }, [](SceneSnapshot&) {}},
        SpecialCase{"UpAtExactlyTheLimit", GLUT_KEY_UP, [] { elevation = ELEVATION_LIMIT; },
                    [](SceneSnapshot&) {}},
        SpecialCase{"UpJustBelowTheLimit", GLUT_KEY_UP,
                    [] { elevation = std::nextafter(ELEVATION_LIMIT, 0.0); },
                    [](SceneSnapshot& s) { s.elevation += ANGLE_STEP; }},
        SpecialCase{"DownAtTheBottom", GLUT_KEY_DOWN, [] { elevation = BOTTOM; }, [](SceneSnapshot&) {}},
        SpecialCase{"DownAtExactlyTheLimit", GLUT_KEY_DOWN, [] { elevation = -ELEVATION_LIMIT; },
                    [](SceneSnapshot&) {}},
        SpecialCase{"DownJustAboveTheLimit", GLUT_KEY_DOWN,
                    [] { elevation = std::nextafter(-ELEVATION_LIMIT, 0.0); },
                    [](SceneSnapshot& s) { s.elevation -= ANGLE_STEP; }},
        SpecialCase{"PageDownAtTheClosest", GLUT_KEY_PAGE_DOWN, [] { distance = 2.0; },
                    [](SceneSnapshot&) {}},
        SpecialCase{"PageDownFrom3", GLUT_KEY_PAGE_DOWN, [] { distance = 3.0; },
                    [](SceneSnapshot& s) { s.distance = 2.0; }}),
    [](const testing::TestParamInfo<SpecialCase>& info) { return info.param.name; });

TEST_F(Controls, OtherSpecialKeysDoNothing)
{
    std::vector<int> codes{-1,           INT_MIN,       INT_MAX,      GLUT_KEY_F1,
                           GLUT_KEY_F12, GLUT_KEY_HOME, GLUT_KEY_END, GLUT_KEY_INSERT};
    for (int code = 0; code <= 300; ++code) {
        if (code < GLUT_KEY_LEFT || code > GLUT_KEY_PAGE_DOWN) {
            codes.push_back(code);
        }
    }
    for (const int code : codes) {
        SCOPED_TRACE("special key " + std::to_string(code));
        const SceneSnapshot before = snapshot_scene();
        mark_main_window();
        press_special(code);
        EXPECT_EQ(snapshot_scene(), before);
        EXPECT_TRUE(still_marked_after_events()) << "a redraw was asked for";
    }
}

TEST_F(Controls, MouseDoesNothing)
{
    for (const int button : {GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON, 3, 4, 5, 6}) {
        for (const int state : {GLUT_DOWN, GLUT_UP}) {
            SCOPED_TRACE("button " + std::to_string(button) + " state " + std::to_string(state));
            const SceneSnapshot before = snapshot_scene();
            mark_main_window();
            glutSetWindow(main_window);
            mouse(button, state, 320, 240);
            mouse(button, state, -5, 1000);
            EXPECT_EQ(snapshot_scene(), before);
            EXPECT_TRUE(still_marked_after_events()) << "a redraw was asked for";
        }
    }
}

// The orbit keys work in the flat view too; the flat camera ignores them and
// the orbit camera shows them when the view comes back.
TEST_F(Controls, OrbitChangesMadeIn2DShowIn3D)
{
    press('r');
    ASSERT_EQ(view_mode, 0);
    draw_frame();
    const GlMatrices flat = read_gl_matrices();
    press_special(GLUT_KEY_RIGHT, 3);
    press_special(GLUT_KEY_UP, 2);
    press_special(GLUT_KEY_PAGE_UP, 4);
    EXPECT_EQ(azimuth, START_AZIMUTH + ANGLE_STEP + ANGLE_STEP + ANGLE_STEP);
    EXPECT_EQ(elevation, START_ELEVATION + ANGLE_STEP + ANGLE_STEP);
    EXPECT_EQ(distance, 54.0);
    ASSERT_TRUE(redrawn_after_events());
    const GlMatrices still_flat = read_gl_matrices();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(still_flat.model[i], flat.model[i]) << "model-view entry " << i;
    }
    mark_main_window();
    press('r');
    ASSERT_TRUE(redrawn_after_events());
    glutSetWindow(main_window);
    expect_eye(orbit_eye());
}

TEST_F(Controls, StartStopTogglesRunning)
{
    SceneSnapshot expected = snapshot_scene();
    for (const int now_running : {1, 0, 1, 0}) {
        control_cb(ID_START_STOP);
        expected.running = now_running;
        EXPECT_EQ(snapshot_scene(), expected);
    }
}

// The radio group and the spinner have already stored their values when the
// callback runs; it has nothing to add, and unknown ids are ignored.
TEST_F(Controls, OtherControlIdsDoNothing)
{
    // An id no control of the program's panel has, however many it has.
    int unused = 0;
    for (const GLUI_Control* c : glui_testing::controls(panel)) {
        unused = std::max(unused, c->user_id + 1);
    }
    for (const int run : {0, 1}) {
        for (const int id : {ID_VIEW_MODE, ID_SPEED, -1, unused, INT_MIN, INT_MAX}) {
            SCOPED_TRACE("running " + std::to_string(run) + " id " + std::to_string(id));
            running = run;
            const SceneSnapshot before = snapshot_scene();
            mark_main_window();
            glutSetWindow(other_window()); // GLUI calls back with the panel current
            control_cb(id);
            EXPECT_EQ(snapshot_scene(), before);
            running = 0;
            EXPECT_TRUE(still_marked_after_events()) << "a redraw was asked for";
        }
    }
}

TEST_F(Controls, ExitEndsTheProgramWithStatus0)
{
    expect_quits([] { control_cb(ID_EXIT); });
}
