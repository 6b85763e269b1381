// The camera that reshape builds, read back from GL and taken apart: where
// the eye is, what it looks at, the lens, and that odd window sizes and the
// steepest orbit angles still give a usable matrix.
#include "camera.h"
#include "gl_readback.h"
#include "program.h"
#include "scene.h"

#include <GL/glui.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>

namespace {

// Expected cameras are written out (50 units, 30 degrees, planes at 1 and
// 100) rather than taken from scene.h, so they check the program's values
// too. GL keeps its matrices in single precision, so what comes back is good to
// about 1e-7 relative.
constexpr double MATRIX_PRECISION = 1e-6;

class CameraTest : public testing::Test {
  protected:
    void SetUp() override
    {
        start_program();
        reset_scene();
    }
    void TearDown() override { reshape(640, 480); }
};

void expect_near(const Vec3& actual, const Vec3& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "actual " << actual << " expected " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "actual " << actual << " expected " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "actual " << actual << " expected " << expected;
}

Vec3 orbit_eye()
{
    return {distance * std::cos(elevation) * std::cos(azimuth),
            distance * std::cos(elevation) * std::sin(azimuth), distance * std::sin(elevation)};
}

void expect_identity_projection(const GlMatrices& cam)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(cam.proj[i], i % 5 == 0 ? 1.0 : 0.0) << "projection matrix entry " << i;
    }
}

void expect_start_lens(const GlMatrices& cam, double aspect)
{
    const Lens l = lens(cam);
    EXPECT_NEAR(l.fovy_degrees, 30.0, 30.0 * MATRIX_PRECISION);
    EXPECT_NEAR(l.aspect, aspect, aspect * MATRIX_PRECISION);
    EXPECT_NEAR(l.near_plane, 1.0, 10 * MATRIX_PRECISION);
    // The far plane comes from a difference of nearly equal entries.
    EXPECT_NEAR(l.far_plane, 100.0, 1e-3);
}

} // namespace

TEST_F(CameraTest, StartUpOrbitSeesTheOriginFromAbove)
{
    draw_frame();
    const GlMatrices cam = read_gl_matrices();
    ASSERT_TRUE(finite(cam));
    expect_identity_projection(cam);
    EXPECT_EQ(cam.view[0], 0);
    EXPECT_EQ(cam.view[1], 0);
    EXPECT_EQ(cam.view[2], 640);
    EXPECT_EQ(cam.view[3], 480);
    expect_start_lens(cam, 4.0 / 3.0);

    const Vec3 eye = eye_position(cam);
    expect_near(eye, {22.7, 39.2, 21.1}, 0.05);
    expect_near(eye,
                {50 * std::cos(0.43633222222222223) * std::cos(1.0471973333333333),
                 50 * std::cos(0.43633222222222223) * std::sin(1.0471973333333333),
                 50 * std::sin(0.43633222222222223)},
                50 * MATRIX_PRECISION);

    // It looks at (0, 0, 1) with +z up on screen, towards smaller y.
    const Vec3 target = window_position(cam, {0, 0, 1});
    EXPECT_NEAR(target.x, 320.0, 1e-3);
    EXPECT_NEAR(target.y, 240.0, 1e-3);
    const Vec3 above = window_position(cam, {0, 0, 2});
    EXPECT_NEAR(above.x, 320.0, 1e-3);
    EXPECT_LT(above.y, 230.0);
}

TEST_F(CameraTest, FlatViewLooksDownZWithYUpAndXRight)
{
    view_radio->set_int_val(0);
    draw_frame();
    const GlMatrices cam = read_gl_matrices();
    ASSERT_TRUE(finite(cam));
    expect_identity_projection(cam);
    expect_start_lens(cam, 4.0 / 3.0);
    expect_near(eye_position(cam), {0, 0, 50}, 50 * MATRIX_PRECISION);

    const Vec3 origin = window_position(cam, {0, 0, 0});
    EXPECT_NEAR(origin.x, 320.0, 1e-3);
    EXPECT_NEAR(origin.y, 240.0, 1e-3);
    // One unit in the plane z = 0 is 240 / (50 tan 15°) pixels.
    const double unit = 240.0 / (50.0 * std::tan(15.0 * M_PI / 180.0));
    expect_near(window_position(cam, {1, 0, 0}), {320.0 + unit, 240.0, origin.z}, 1e-3);
    expect_near(window_position(cam, {0, 1, 0}), {320.0, 240.0 - unit, origin.z}, 1e-3); // up: smaller y
}

// The flat camera ignores the orbit; whatever the orbit variables hold, the
// matrix is the same.
TEST_F(CameraTest, FlatViewIgnoresOrbitVariables)
{
    view_radio->set_int_val(0);
    reshape(640, 480);
    const GlMatrices before = read_gl_matrices();
    distance = 7.0;
    azimuth = -3.0;
    elevation = 1.5;
    reshape(640, 480);
    const GlMatrices after = read_gl_matrices();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after.model[i], before.model[i]) << "model-view entry " << i;
    }
}

struct Orbit {
    std::string name;
    double distance, azimuth, elevation;
};

// The steepest elevations the keys can reach, by the keys' own repeated
// steps from the start-up value: 13 up, 23 down.
static double stepped_elevation(int steps)
{
    double e = START_ELEVATION;
    for (int i = 0; i < std::abs(steps); ++i) {
        e = steps > 0 ? e + ANGLE_STEP : e - ANGLE_STEP;
    }
    return e;
}

void PrintTo(const Orbit& o, std::ostream* os)
{
    *os << o.name;
}

class CameraOrbit : public CameraTest, public testing::WithParamInterface<Orbit> {};

TEST_P(CameraOrbit, EyeOnTheOrbitLookingAtTarget)
{
    const Orbit& o = GetParam();
    distance = o.distance;
    azimuth = o.azimuth;
    elevation = o.elevation;
    reshape(640, 480);
    const GlMatrices cam = read_gl_matrices();
    ASSERT_TRUE(finite(cam));
    expect_identity_projection(cam);
    expect_start_lens(cam, 4.0 / 3.0);
    expect_near(eye_position(cam), orbit_eye(), 10 * MATRIX_PRECISION * o.distance);
    const Vec3 target = window_position(cam, {0, 0, 1});
    EXPECT_NEAR(target.x, 320.0, 1e-3);
    EXPECT_NEAR(target.y, 240.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, CameraOrbit,
    testing::Values(Orbit{"StartUp", 50, START_AZIMUTH, START_ELEVATION}, Orbit{"Level", 50, 0, 0},
                    Orbit{"FromBelow", 50, START_AZIMUTH, -START_ELEVATION},
                    Orbit{"Behind", 50, START_AZIMUTH + 36 * ANGLE_STEP, START_ELEVATION},
                    Orbit{"NegativeAzimuth", 50, -5.0, 0.3},
                    Orbit{"Closest", 2, START_AZIMUTH, START_ELEVATION},
                    Orbit{"BeyondFarPlane", 150, START_AZIMUTH, START_ELEVATION},
                    Orbit{"TopAfter13UpSteps", 50, START_AZIMUTH, stepped_elevation(13)},
                    Orbit{"BottomAfter23DownSteps", 50, START_AZIMUTH, stepped_elevation(-23)}),
    [](const testing::TestParamInfo<Orbit>& info) { return info.param.name; });

struct WindowSize {
    std::string name;
    int width, height;
    double aspect; // what the camera uses
};

void PrintTo(const WindowSize& s, std::ostream* os)
{
    *os << s.width << "x" << s.height;
}

class CameraWindowSize : public CameraTest,
                         public testing::WithParamInterface<std::tuple<WindowSize, int>> {};

// A zero dimension (a minimised window) counts as 1 pixel for the aspect,
// so the matrix never holds an infinity or a NaN.
TEST_P(CameraWindowSize, AspectIsWidthOverHeight)
{
    const WindowSize& s = std::get<0>(GetParam());
    view_radio->set_int_val(std::get<1>(GetParam()));
    glutSetWindow(main_window);
    take_gl_errors();
    reshape(s.width, s.height);
    EXPECT_TRUE(no_gl_error("after reshape"));
    EXPECT_EQ(window_width, s.width);
    EXPECT_EQ(window_height, s.height);
    const GlMatrices cam = read_gl_matrices();
    ASSERT_TRUE(finite(cam));
    EXPECT_EQ(cam.view[0], 0);
    EXPECT_EQ(cam.view[1], 0);
    EXPECT_EQ(cam.view[2], s.width);
    EXPECT_EQ(cam.view[3], s.height);
    expect_identity_projection(cam);
    expect_start_lens(cam, s.aspect);
    expect_near(eye_position(cam), view_mode != 0 ? orbit_eye() : Vec3{0, 0, EYE_2D_HEIGHT},
                50 * MATRIX_PRECISION);

    // A frame at that size draws without a GL error too.
    display();
    EXPECT_TRUE(no_gl_error("after a frame"));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CameraWindowSize,
    testing::Combine(testing::Values(WindowSize{"Start640x480", 640, 480, 4.0 / 3.0},
                                     WindowSize{"Half320x240", 320, 240, 4.0 / 3.0},
                                     WindowSize{"Wide600x200", 600, 200, 3.0},
                                     WindowSize{"Tall200x400", 200, 400, 0.5},
                                     WindowSize{"OnePixel", 1, 1, 1.0}, WindowSize{"Zero", 0, 0, 1.0},
                                     WindowSize{"OneByZero", 1, 0, 1.0}, WindowSize{"ZeroByOne", 0, 1, 1.0},
                                     WindowSize{"ZeroHeight", 640, 0, 640.0},
                                     WindowSize{"ZeroWidth", 0, 480, 1.0 / 480.0}),
                     testing::Values(0, 1)),
    [](const testing::TestParamInfo<std::tuple<WindowSize, int>>& info) {
        return std::get<0>(info.param).name + (std::get<1>(info.param) != 0 ? "In3D" : "In2D");
    });
