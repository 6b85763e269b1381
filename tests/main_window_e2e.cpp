// The built program on a display of its own: its main window's place, size
// and picture as the X server has them, the command line it accepts, and the
// keys that end it.
#include "demo.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

// Most of the window is background; the teapot and axes are thin lines.
testing::AssertionResult mostly_black(const Image& p)
{
    const int black = count_colour(p, BLACK);
    // At least 80 percent, in whole numbers: a 640x480 picture has 307200 pixels and needs 245760
    // black ones.
    if (black * 10 >= static_cast<int>(p.pixels.size()) * 8) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "only " << black << " of " << p.pixels.size() << " pixels are black";
}

// Holds the bounding box of all yellow pixels against the region, edges included, so a single
// yellow pixel outside fails it. A picture without yellow fails too instead of passing as nothing
// outside.
testing::AssertionResult teapot_inside(const Image& p, const Box& region)
{
    const auto yellow = bounding_box(p, YELLOW);
    if (!yellow) {
        return testing::AssertionFailure() << "no yellow pixel at all";
    }
    if (yellow->left >= region.left && yellow->right <= region.right && yellow->top >= region.top &&
        yellow->bottom <= region.bottom) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "yellow pixels span " << *yellow << ", outside the teapot's path " << region;
}

// A wire teapot of size 4 covers far more than a few stray pixels.
constexpr int MIN_TEAPOT_PIXELS = 500;

} // namespace

TEST(MainWindow, OpensAtOriginWith640x480AndShowsTeapotAndAxesOnBlack)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    EXPECT_EQ(demo.x.geometry(demo.main_window), box_at(0, 0, 640, 480));

    // One picture serves all the checks, so they judge the same frame although the teapot may be
    // moving.
    const Image p = demo.picture();
    EXPECT_TRUE(mostly_black(p));
    // Pixels count from 0, so the far corner of 640x480 is (639, 479).
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}}) {
        EXPECT_TRUE(probe_pixel(p, x, y, BLACK));
    }
    EXPECT_GT(count_colour(p, YELLOW), MIN_TEAPOT_PIXELS);
    EXPECT_TRUE(teapot_inside(p, teapot_swept_region(Camera{})));
    EXPECT_TRUE(axes_seen_from(p, Camera{}));
}

TEST(MainWindow, IgnoresArgumentsThatAreNotGlutOptions)
{
    Demo demo({"foo", "--bar", "42"});
    ASSERT_TRUE(demo.wait_until_shown());
    EXPECT_EQ(demo.x.geometry(demo.main_window), box_at(0, 0, 640, 480));
    EXPECT_TRUE(axes_seen_from(demo.picture(), Camera{}));
    EXPECT_TRUE(demo.process.running());
}

TEST(MainWindow, GeometryOptionPlacesAndSizesTheWindowAndThePictureFollows)
{
    // The option puts the size first, WIDTHxHEIGHT+X+Y, while box_at takes the position first:
    // 320x240+10+10 is box_at(10, 10, 320, 240).
    Demo demo({"-geometry", "320x240+10+10"});
    ASSERT_TRUE(demo.wait_until_shown());
    EXPECT_EQ(demo.x.geometry(demo.main_window), box_at(10, 10, 320, 240));
    const Image p = demo.picture();
    EXPECT_TRUE(teapot_inside(p, teapot_swept_region(Camera{}, 320, 240)));
    EXPECT_TRUE(axes_seen_from(p, Camera{}));
}

struct QuitKey {
    const char* name;
    unsigned long keysym;
};

// GoogleTest calls this to show the parameter, so a failure names the key rather than dumping the
// struct's bytes.
void PrintTo(const QuitKey& k, std::ostream* os)
{
    *os << k.name;
}

class QuitKeys : public testing::TestWithParam<QuitKey> {};

TEST_P(QuitKeys, EndTheProcessWithStatusZero)
{
    // Every key gets a program of its own, since the one before has ended.
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    demo.tap_main(GetParam().keysym);
    const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
    // Must come before the status is read: it is empty when the deadline passes with the program
    // still running.
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(exit_code(*status), 0);
}

// The last argument turns each name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(MainWindow, QuitKeys,
                         testing::Values(QuitKey{"Escape", XK_Escape}, QuitKey{"CapitalQ", XK_Q},
                                         QuitKey{"SmallQ", XK_q}),
                         [](const auto& info) { return std::string(info.param.name); });
