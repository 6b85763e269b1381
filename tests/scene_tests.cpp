// The scene state: its constants as exact doubles, the zero values a process
// starts with, and what start-up (scene defaults, then the panel) sets.
#include "controls.h"
#include "program.h"
#include "scene.h"
#include "snapshot.h"

#include <GL/glui.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

// Degrees become radians with the short pi 3.141592, multiplied first and
// divided second; these are the doubles that gives, written out. Another
// order of the operations, or a precise pi, gives other doubles for 5, 25
// and 60 degrees.
TEST(SceneConstants, AnglesAreExactDoubles)
{
    EXPECT_EQ(PI_APPROX, 3.141592);
    EXPECT_EQ(ANGLE_STEP, 0.08726644444444444);
    EXPECT_EQ(ELEVATION_LIMIT, 1.4835295555555557);
    EXPECT_EQ(START_ELEVATION, 0.43633222222222223);
    EXPECT_EQ(START_AZIMUTH, 1.0471973333333333);
}

// The tests' copy of the scene (tests/support/snapshot.h) has each variable
// that src/scene.h declares, with its type, and no other: a variable added
// to the scene and not to the copy would go unseen by every test that an
// action changes nothing else. Read from the header itself, as a reader
// finds them there: one "extern TYPE NAME;" each (the panel's handles,
// pointers to objects of the library, are not part of the copy).
TEST(SceneState, SnapshotCopiesEveryVariableSceneHDeclares)
{
    const std::string path = std::string(DEMO_SOURCE_DIR) + "/src/scene.h";
    std::ifstream header(path);
    ASSERT_TRUE(header.is_open()) << "cannot read " << path;
    std::set<std::pair<std::string, std::string>> declared;
    for (std::string line; std::getline(header, line);) {
        std::istringstream words(line);
        std::string first;
        std::string type;
        std::string name;
        if (words >> first >> type >> name && first == "extern" && name.size() > 1 && name.back() == ';' &&
            type.back() != '*' && name.front() != '*') {
            name.pop_back();
            declared.insert({type, name});
        }
    }
    ASSERT_FALSE(declared.empty()) << "no \"extern TYPE NAME;\" declaration found in " << path;
    const auto listed = snapshot_variable_list();
    const std::set<std::pair<std::string, std::string>> copied(listed.begin(), listed.end());
    for (const auto& [type, name] : declared) {
        EXPECT_EQ(copied.count({type, name}), 1U)
            << "src/scene.h declares \"" << type << " " << name
            << "\", which SNAPSHOT_SCENE_VARIABLES in tests/support/snapshot.h does not copy";
    }
    for (const auto& [type, name] : copied) {
        EXPECT_EQ(declared.count({type, name}), 1U) << "tests/support/snapshot.h copies \"" << type << " "
                                                    << name << "\", which src/scene.h does not declare";
    }
}

// Needs a process in which start-up has not run yet; ctest gives every test
// one. Start-up runs here without the event loop, so no timer tick or
// reshape can have changed anything by the time the values are read.
TEST(SceneState, ZeroUntilStartUpThenDefaultsAndPanelValues)
{
    if (program_started()) {
        GTEST_SKIP() << "start-up already ran in this process; run this test on its own";
    }
    EXPECT_EQ(snapshot_scene(), SceneSnapshot{}) << "every scene variable is 0 before start-up";
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(view_radio, nullptr);
    EXPECT_EQ(speed_spinner, nullptr);

    run_start_up();

    EXPECT_NE(main_window, 0);
    EXPECT_EQ(glutGetWindow(), main_window) << "the main window is current when the event loop starts";
    // Each scene variable's value once start-up has run; a variable missing
    // here is named. reshape has not been called yet: GLUT calls it from the
    // event loop.
    const std::map<std::string, double> after_start_up = {
        {"window_width", 0},
        {"window_height", 0},
        {"running", 1},
        {"view_mode", START_VIEW_MODE},
        {"speed", START_SPEED},
        {"phase", 0.0},
        {"distance", 50.0},
        {"azimuth", 1.0471973333333333},
        {"elevation", 0.43633222222222223},
        {"teapot_x", 5.0},
        {"teapot_y", 5.0},
        {"teapot_z", 0.0},
    };
    const auto check = [&](const char* name, double value) {
        const auto expected = after_start_up.find(name);
        if (std::string(name) == "main_window") {
            return; // a window id, checked above
        }
        if (expected == after_start_up.end()) {
            ADD_FAILURE() << "scene variable " << name << " (now " << value
                          << ") has no start value in this test";
        } else {
            EXPECT_EQ(value, expected->second) << name;
        }
    };
#define CHECK_START_VALUE(type, name) check(#name, static_cast<double>(name));
    SNAPSHOT_SCENE_VARIABLES(CHECK_START_VALUE)
#undef CHECK_START_VALUE

    // The panel gives the two live variables their start values.
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(view_radio, nullptr);
    ASSERT_NE(speed_spinner, nullptr);
    EXPECT_EQ(view_mode, 1);
    EXPECT_EQ(speed, 5);
    EXPECT_EQ(view_radio->get_int_val(), 1);
    EXPECT_EQ(speed_spinner->get_int_val(), 5);
}

// The scene defaults belong to the main window's context.
TEST(SceneState, DefaultsSetBlackClearColourAndDepthTest)
{
    start_program();
    glutSetWindow(main_window);
    GLfloat clear[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0F);
    EXPECT_EQ(clear[1], 0.0F);
    EXPECT_EQ(clear[2], 0.0F);
    EXPECT_EQ(clear[3], 0.0F);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LESS);
}

TEST(SceneState, MainWindowReshapedTo640x480)
{
    start_program();
    EXPECT_EQ(window_width, 640);
    EXPECT_EQ(window_height, 480);
}

// The spinner is the only way the program lets speed change; it keeps it
// within SPEED_MIN..SPEED_MAX.
TEST(SceneState, SpeedSpinnerClampsToItsLimits)
{
    start_program();
    struct Case {
        int set, expected;
    };
    for (const Case c : {Case{SPEED_MIN - 1, SPEED_MIN}, Case{-1000, SPEED_MIN}, Case{SPEED_MIN, SPEED_MIN},
                         Case{SPEED_MAX - 1, SPEED_MAX - 1}, Case{SPEED_MAX, SPEED_MAX},
                         Case{SPEED_MAX + 1, SPEED_MAX}, Case{1 << 30, SPEED_MAX}}) {
        SCOPED_TRACE(c.set);
        speed_spinner->set_int_val(c.set);
        EXPECT_EQ(speed, c.expected);
        EXPECT_EQ(speed_spinner->get_int_val(), c.expected);
    }
    speed_spinner->set_int_val(5);
}

// The radio group is bound to view_mode both ways round.
TEST(SceneState, ViewRadioDrivesViewMode)
{
    start_program();
    view_radio->set_int_val(0);
    EXPECT_EQ(view_mode, 0);
    view_radio->set_int_val(1);
    EXPECT_EQ(view_mode, 1);
}
