// Start-up, input and picture polling for end-to-end tests of the built
// program, plus the axis probes that tell which camera a picture was drawn
// from.
#include "demo.h"

#include <algorithm>
#include <cmath>
#include <sstream>

testing::AssertionResult Demo::wait_until_shown()
{
    auto w = x.wait_for_window("GLUT test", SHOW_DEADLINE);
    if (!w) {
        return testing::AssertionFailure() << "no \"GLUT test\" window within the deadline";
    }
    main_window = *w;
    auto shown = wait_for_picture(
        [](const Image& p) { return count_colour(p, YELLOW) > 0 && count_colour(p, WHITE) > 0; },
        "a first frame with the yellow teapot and the white axes", SHOW_DEADLINE);
    if (!shown) {
        return shown;
    }
    x.focus(main_window);
    x.move_pointer(main_window, 320, 240);
    return testing::AssertionSuccess();
}

testing::AssertionResult Demo::wait_for_picture(const std::function<bool(const Image&)>& holds,
                                                const std::string& what, std::chrono::milliseconds deadline)
{
    if (wait_until([&] { return holds(picture()); }, deadline)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the main window never showed " << what << " within " << deadline.count() << " ms";
}

testing::AssertionResult Demo::wait_for_change(const Image& from, std::chrono::milliseconds deadline)
{
    return wait_for_picture([&](const Image& p) { return !(p == from); }, "a change of its picture",
                            deadline);
}

void Demo::press(unsigned long keysym)
{
    x.focus(main_window);
    x.move_pointer(main_window, 320, 240);
    x.tap(keysym);
}

void Demo::click_main(int x_pos, int y_pos, unsigned button)
{
    x.focus(main_window);
    x.click(main_window, x_pos, y_pos, button);
}

namespace {

struct AxisPoint {
    double x, y, z;
};

// Beyond the ticks (which end at 10) and well away from the teapot.
constexpr AxisPoint AXIS_POINTS[] = {
    {-30, 0, 0}, {-20, 0, 0}, {-14, 0, 0}, {-8, 0, 0}, {12, 0, 0}, {16, 0, 0}, {20, 0, 0}, {30, 0, 0}, // x
    {0, -30, 0}, {0, -20, 0}, {0, -14, 0}, {0, -8, 0}, {0, 14, 0}, {0, 20, 0}, {0, 30, 0},             // y
    {0, 0, 12},  {0, 0, 15},  {0, 0, 18},                                                              // z
};

constexpr int MARGIN = 4;     // pixels kept clear of the window's edge
constexpr int MIN_PROBES = 4; // fewer visible points would prove little
constexpr int LINE_SLACK = 2; // rasterised 2-pixel lines land within this of the exact spot

} // namespace

Box teapot_swept_region(const Camera& camera, int width, int height)
{
    Box box{width, height, -1, -1};
    for (double tx : {-12.0, 12.0}) {
        for (double ty : {1.0, 9.5}) {
            for (double tz : {-5.0, 5.0}) {
                const auto p = project(camera, tx, ty, tz, width, height);
                if (!p) {
                    // Partly clipped: it may cover anything.
                    return {0, 0, width - 1, height - 1};
                }
                box.left = std::min(box.left, static_cast<int>(p->x));
                box.right = std::max(box.right, static_cast<int>(p->x));
                box.top = std::min(box.top, static_cast<int>(p->y));
                box.bottom = std::max(box.bottom, static_cast<int>(p->y));
            }
        }
    }
    return box;
}

testing::AssertionResult axes_seen_from(const Image& picture, const Camera& camera)
{
    int probed = 0;
    std::ostringstream missing;
    for (const AxisPoint& a : AXIS_POINTS) {
        const auto p = project(camera, a.x, a.y, a.z, picture.width, picture.height);
        if (!p || !inside(*p, picture.width, picture.height, MARGIN)) {
            continue;
        }
        if (teapot_may_hide(camera, a.x, a.y, a.z)) {
            continue;
        }
        const int px = static_cast<int>(p->x);
        const int py = static_cast<int>(p->y);
        ++probed;
        auto white = has_colour_near(picture, px, py, WHITE, LINE_SLACK);
        if (!white) {
            missing << "\n  axis point (" << a.x << ", " << a.y << ", " << a.z << "): " << white.message();
        }
    }
    if (probed < MIN_PROBES) {
        return testing::AssertionFailure()
               << "only " << probed << " axis points in view; the camera shows too little";
    }
    if (!missing.str().empty()) {
        return testing::AssertionFailure() << "axes not where the camera puts them:" << missing.str();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult axes_in_2d(const Image& picture)
{
    const int cx = picture.width / 2;
    const int cy = picture.height / 2;
    std::ostringstream missing;
    // Rows and columns near the edges and clear of the teapot, which sits
    // above the x axis and may cover the y axis between them.
    for (int y : {MARGIN, cy + 60, cy + 120, picture.height - MARGIN}) {
        auto white = has_colour_near(picture, cx, y, WHITE, LINE_SLACK);
        if (!white) {
            missing << "\n  y axis: " << white.message();
        }
    }
    for (int x : {MARGIN, cx / 2, cx + cx / 2, picture.width - MARGIN}) {
        auto white = has_colour_near(picture, x, cy, WHITE, LINE_SLACK);
        if (!white) {
            missing << "\n  x axis: " << white.message();
        }
    }
    if (!missing.str().empty()) {
        return testing::AssertionFailure() << "not the 2D view:" << missing.str();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult wait_for_camera(Demo& demo, const Camera& camera)
{
    Image last;
    auto seen = demo.wait_for_picture(
        [&](const Image& p) {
            last = p;
            return static_cast<bool>(camera.three_d ? axes_seen_from(p, camera) : axes_in_2d(p));
        },
        "the axes as this camera sees them");
    if (seen) {
        return seen;
    }
    return seen << "; last picture: "
                << (camera.three_d ? axes_seen_from(last, camera) : axes_in_2d(last)).message();
}
