// The main window's picture as the program's display handler draws it, read
// back with glReadPixels and probed where the frame's own matrices project
// the scene's points.
#include "camera.h"
#include "picture.h"
#include "probe.h"
#include "program.h"
#include "redraw.h"
#include "scene.h"
#include "wait.h"

#include <GL/glui.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr double FAR_AWAY = 1000.0; // a teapot_x well outside both views
constexpr int EDGE = 3;             // probes keep this far inside the window
constexpr double CLEAR_PX = 3.5;    // a "no line here" probe needs this much room to every axis

class Picture : public testing::TestWithParam<int> {
  protected:
    void SetUp() override
    {
        start_program();
        reset_scene();
        view_radio->set_int_val(GetParam());
    }
    void TearDown() override { reset_scene(); }

    // Draws a frame with nothing but the axes in view.
    GlMatrices draw_axes_only()
    {
        const double x = teapot_x;
        teapot_x = FAR_AWAY;
        draw_frame();
        teapot_x = x;
        return read_gl_matrices();
    }
};

bool in_window(const GlMatrices& cam, const Vec3& w)
{
    return w.x >= EDGE && w.y >= EDGE && w.x < cam.view[2] - EDGE && w.y < cam.view[3] - EDGE;
}

int px(double window_coordinate)
{
    return static_cast<int>(std::floor(window_coordinate));
}

// White near the projection of every point that lies in the window; returns
// how many were probed.
int expect_white_at(const GlMatrices& cam, const std::vector<Vec3>& points)
{
    const Image picture = read_main_window();
    int probed = 0;
    for (const Vec3& p : points) {
        const Vec3 w = window_position(cam, p);
        if (!in_window(cam, w)) {
            continue;
        }
        ++probed;
        EXPECT_TRUE(probe_near(picture, px(w.x), px(w.y), WHITE)) << "scene point " << p;
    }
    return probed;
}

// No white around the projection of each point that lies in the window well
// clear of every axis line; returns how many were probed.
int expect_no_white_at(const GlMatrices& cam, const std::vector<Vec3>& points)
{
    const Image picture = read_main_window();
    int probed = 0;
    for (const Vec3& p : points) {
        const Vec3 w = window_position(cam, p);
        if (!in_window(cam, w) || pixels_to_axes(cam, w.x, w.y) < CLEAR_PX) {
            continue;
        }
        ++probed;
        EXPECT_TRUE(probe_absent(picture, px(w.x), px(w.y), WHITE)) << "scene point " << p;
    }
    return probed;
}

std::string view_name(const testing::TestParamInfo<int>& info)
{
    return info.param != 0 ? "In3D" : "In2D";
}

} // namespace

TEST_P(Picture, AxesRunBothWaysAlongXAndY)
{
    const GlMatrices cam = draw_axes_only();
    std::vector<Vec3> x_axis;
    std::vector<Vec3> y_axis;
    for (double t :
         {-39.0, -30.0, -20.0, -12.5, -7.5, -3.5, -0.5, 0.5, 1.5, 4.5, 8.5, 12.5, 20.0, 30.0, 39.0}) {
        x_axis.push_back({t, 0, 0});
        y_axis.push_back({0, t, 0});
    }
    EXPECT_GE(expect_white_at(cam, x_axis), 9);
    EXPECT_GE(expect_white_at(cam, y_axis), 7);
}

// Ten ticks across +x at x = 1..10, two units long and parallel to y.
TEST_P(Picture, TenTicksAcrossThePositiveXAxis)
{
    const GlMatrices cam = draw_axes_only();
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE("x tick " + std::to_string(i));
        EXPECT_EQ(
            expect_white_at(
                cam,
                {{double(i), 0.6, 0}, {double(i), -0.6, 0}, {double(i), 0.95, 0}, {double(i), -0.95, 0}}),
            4);
    }
    // Just beyond the end points, and between the ticks, nothing.
    std::vector<Vec3> clear;
    for (int i = 1; i <= 10; ++i) {
        clear.push_back({double(i), 1.6, 0});
        clear.push_back({double(i), -1.6, 0});
        clear.push_back({i + 0.5, 0.6, 0});
        clear.push_back({i + 0.5, -0.6, 0});
    }
    clear.push_back({11, 0.6, 0});
    clear.push_back({11, -0.6, 0});
    EXPECT_GE(expect_no_white_at(cam, clear), 30);
}

// Where ticks on the y axis or on the negative x axis would be, there is
// nothing.
TEST_P(Picture, NoTicksOnTheYAxisOrTheNegativeXAxis)
{
    const GlMatrices cam = draw_axes_only();
    std::vector<Vec3> y_ticks;
    std::vector<Vec3> negative_x_ticks;
    for (int i = 1; i <= 10; ++i) {
        for (double j : {double(i), double(-i)}) {
            y_ticks.push_back({0.6, j, 0});
            y_ticks.push_back({-0.6, j, 0});
        }
        negative_x_ticks.push_back({double(-i), 0.6, 0});
        negative_x_ticks.push_back({double(-i), -0.6, 0});
    }
    EXPECT_GE(expect_no_white_at(cam, y_ticks), 30);
    EXPECT_GE(expect_no_white_at(cam, negative_x_ticks), 16);
}

// The z axis goes up from the origin only, with ten ticks parallel to y. In
// the flat view it points at the eye and its ticks fall on the y axis, so
// only the orbit view can show them.
class OrbitPicture : public Picture {};

TEST_P(OrbitPicture, ZAxisUpwardsWithTenTicks)
{
    const GlMatrices cam = draw_axes_only();
    EXPECT_GE(
        expect_white_at(cam, {{0, 0, 0.5}, {0, 0, 2.5}, {0, 0, 5.5}, {0, 0, 9.5}, {0, 0, 14}, {0, 0, 19.5}}),
        4);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE("z tick " + std::to_string(i));
        EXPECT_EQ(expect_white_at(cam, {{0, 0.6, double(i)}, {0, -0.6, double(i)}}), 2);
    }
    std::vector<Vec3> clear{{0, 0, 21.5}, {0, 0, 25}, {0, 0, -3}, {0, 0, -10}};
    for (int i = 1; i <= 10; ++i) {
        clear.push_back({0, 1.6, double(i)});
        clear.push_back({0, -1.6, double(i)});
    }
    clear.push_back({0, 0.6, 11});
    clear.push_back({0, -0.6, 11});
    EXPECT_GE(expect_no_white_at(cam, clear), 18);
}

// Yellow only in the box around the teapot's place, and plenty of it there;
// each frame shows the teapot where teapot_x now puts it, nothing of the
// place it was before.
TEST_P(Picture, TeapotYellowAtItsPlaceOnly)
{
    for (double x : {5.0, -5.0, 0.0, 3.7, 5.0}) {
        SCOPED_TRACE("teapot_x " + std::to_string(x));
        teapot_x = x;
        draw_frame();
        const GlMatrices cam = read_gl_matrices();
        const Image f = read_main_window();
        const Box box = teapot_box(cam);
        EXPECT_GT(count_inside(f, box, YELLOW), 1000);
        EXPECT_TRUE(probe_absent_outside(f, box, YELLOW));
        const Vec3 centre = window_position(cam, {teapot_x, teapot_y, teapot_z});
        EXPECT_TRUE(probe_near(f, px(centre.x), px(centre.y), YELLOW, 6));
    }
    teapot_x = FAR_AWAY;
    draw_frame();
    const Image empty = read_main_window();
    EXPECT_TRUE(probe_rect_absent(empty, whole(empty), YELLOW));
}

// Wherever a teapot line is nearer the eye than an axis, the axis drawn after
// it leaves it alone; elsewhere the axes show through the wire frame.
TEST_P(Picture, TeapotInFrontHidesTheAxes)
{
    draw_axes_only();
    const Image axes = read_main_window(true);
    draw_frame();
    const GlMatrices cam = read_gl_matrices();
    const Image both = read_main_window(true);
    const Box box = teapot_box(cam);
    int hidden = 0;
    int shown_inside_box = 0;
    int hidden_though_behind = 0;
    for (int y = 0; y < axes.height; ++y) {
        for (int x = 0; x < axes.width; ++x) {
            if (!axes.matches(x, y, WHITE)) {
                continue;
            }
            if (both.matches(x, y, YELLOW)) {
                ++hidden;
                // The default depth test passes only nearer fragments, so a
                // teapot line in the axes' own plane keeps the pixel too.
                hidden_though_behind += both.depth_at(x, y) <= axes.depth_at(x, y) ? 0 : 1;
            } else if (both.matches(x, y, WHITE) && box.contains(x, y)) {
                ++shown_inside_box;
            }
        }
    }
    EXPECT_GT(hidden, 20) << "no axis pixel is hidden by the teapot";
    EXPECT_EQ(hidden_though_behind, 0) << "teapot pixels that should be behind an axis";
    EXPECT_GT(shown_inside_box, 20) << "the axes do not show through the wire frame";
}

INSTANTIATE_TEST_SUITE_P(Views, Picture, testing::Values(0, 1), view_name);
INSTANTIATE_TEST_SUITE_P(Views, OrbitPicture, testing::Values(1), view_name);

struct Size {
    int width, height;
};

void PrintTo(const Size& s, std::ostream* os)
{
    *os << s.width << "x" << s.height;
}

class PictureResize : public testing::TestWithParam<std::tuple<Size, int>> {
  protected:
    void SetUp() override
    {
        start_program();
        reset_scene();
        view_radio->set_int_val(std::get<1>(GetParam()));
    }
    void TearDown() override
    {
        resize(640, 480);
        reset_scene();
    }
    static bool resize(int w, int h)
    {
        glutSetWindow(main_window);
        glutReshapeWindow(w, h);
        return wait_until([&] { return window_width == w && window_height == h; }, 5s, pump_events);
    }
};

// Normalised device coordinates of a scene point; the vertical one is what a
// fixed vertical field of view keeps, the horizontal one scales with the
// aspect ratio.
static Vec3 ndc(const GlMatrices& cam, const Vec3& p)
{
    const Vec3 w = window_position(cam, p);
    return {(w.x - cam.view[0]) / cam.view[2] * 2 - 1, 1 - w.y / cam.view[3] * 2, 0};
}

// The window size comes from a real resize, through GLUT's reshape event.
TEST_P(PictureResize, PictureKeepsFillingTheWindow)
{
    const Size size = std::get<0>(GetParam());
    teapot_x = FAR_AWAY;
    draw_frame();
    const GlMatrices before = read_gl_matrices();
    ASSERT_TRUE(resize(size.width, size.height));
    draw_frame();
    const GlMatrices after = read_gl_matrices();
    EXPECT_EQ(after.view[0], 0);
    EXPECT_EQ(after.view[1], 0);
    EXPECT_EQ(after.view[2], size.width);
    EXPECT_EQ(after.view[3], size.height);

    const double aspect_before = 640.0 / 480.0;
    const double aspect_after = double(size.width) / size.height;
    std::vector<Vec3> points;
    for (double t : {-12.5, -6.5, -2.5, 2.5, 6.5, 12.5}) {
        points.push_back({t, 0, 0});
        points.push_back({0, t, 0});
    }
    for (int i = 1; i <= 10; ++i) {
        points.push_back({double(i), 0.6, 0});
    }
    for (const Vec3& p : points) {
        const Vec3 a = ndc(before, p);
        const Vec3 b = ndc(after, p);
        EXPECT_NEAR(b.y, a.y, 1e-4) << "scene point " << p;
        EXPECT_NEAR(b.x * aspect_after, a.x * aspect_before, 1e-4) << "scene point " << p;
    }
    EXPECT_GE(expect_white_at(after, points), 6);

    if (view_mode == 0) {
        // The x and y axes still run from edge to edge.
        const Vec3 origin = window_position(after, {0, 0, 0});
        const int w = size.width;
        const int h = size.height;
        const Image picture = read_main_window();
        EXPECT_TRUE(probe_near(picture, EDGE, px(origin.y), WHITE)) << "x axis at the left edge";
        EXPECT_TRUE(probe_near(picture, w - 1 - EDGE, px(origin.y), WHITE)) << "x axis at the right edge";
        EXPECT_TRUE(probe_near(picture, px(origin.x), EDGE, WHITE)) << "y axis at the top edge";
        EXPECT_TRUE(probe_near(picture, px(origin.x), h - 1 - EDGE, WHITE)) << "y axis at the bottom edge";
    }
}

// Sizes stay within the screen left of the panel, whose window would cover
// a wider main window.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureResize,
                         testing::Combine(testing::Values(Size{320, 240}, Size{480, 360}, Size{600, 200},
                                                          Size{200, 400}),
                                          testing::Values(0, 1)),
                         [](const testing::TestParamInfo<std::tuple<Size, int>>& info) {
                             const Size s = std::get<0>(info.param);
                             return std::to_string(s.width) + "x" + std::to_string(s.height) +
                                    (std::get<1>(info.param) != 0 ? "In3D" : "In2D");
                         });

// In the flat view lines run along rows and columns, so their width is a
// count of pixels: the axes and ticks are 2 pixels wide, the teapot's wire 1.
TEST(PictureLines, AxesTwoPixelsWideTeapotOne)
{
    start_program();
    reset_scene();
    view_radio->set_int_val(0);
    teapot_x = FAR_AWAY;
    draw_frame();
    const GlMatrices cam = read_gl_matrices();
    Image f = read_main_window();
    auto run_across = [&](const Vec3& p, bool vertical) {
        const Vec3 w = window_position(cam, p);
        int n = 0;
        for (int d = -8; d <= 8; ++d) {
            const int x = vertical ? px(w.x) : px(w.x) + d;
            const int y = vertical ? px(w.y) + d : px(w.y);
            n += f.matches(x, y, WHITE) ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(run_across({-5, 0, 0}, true), 2) << "x axis";
    EXPECT_EQ(run_across({12.5, 0, 0}, true), 2) << "x axis";
    EXPECT_EQ(run_across({0, -5, 0}, false), 2) << "y axis";
    EXPECT_EQ(run_across({0, 9, 0}, false), 2) << "y axis";
    EXPECT_EQ(run_across({3, 0.5, 0}, false), 2) << "x tick 3";
    EXPECT_EQ(run_across({10, -0.5, 0}, false), 2) << "x tick 10";

    // A 2-pixel wire has a yellow neighbour across it at every pixel; the
    // 1-pixel wire, drawn this densely, still has none at about a fifth.
    teapot_x = 5;
    draw_frame();
    f = read_main_window();
    int yellow = 0;
    int thin = 0;
    for (int y = 1; y + 1 < f.height; ++y) {
        for (int x = 1; x + 1 < f.width; ++x) {
            if (!f.matches(x, y, YELLOW)) {
                continue;
            }
            ++yellow;
            const bool thin_vertically = !f.matches(x, y - 1, YELLOW) && !f.matches(x, y + 1, YELLOW);
            const bool thin_horizontally = !f.matches(x - 1, y, YELLOW) && !f.matches(x + 1, y, YELLOW);
            thin += thin_vertically || thin_horizontally ? 1 : 0;
        }
    }
    ASSERT_GT(yellow, 1000);
    EXPECT_GT(thin, yellow / 10) << thin << " of " << yellow << " teapot pixels are one pixel thick";
    reset_scene();
}
