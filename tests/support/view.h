// Where a point of the scene lands in the main window for a given camera,
// worked out independently of the program, so end-to-end tests can say
// which pixels a white axis must cover after a key press.
#pragma once

#include "geometry.h"

#include <optional>
#include <utility>
#include <vector>

// The camera as the user steers it; angles in degrees.
struct Camera {
    bool three_d = true;           // false: straight down the z axis from 50 units
    double distance = 50;          // orbit distance from the origin
    double azimuth_degrees = 60;   // from +x towards +y
    double elevation_degrees = 25; // above the x-y plane
};

struct Segment3 {
    Vec3 from, to; // scene units
};

// The box the teapot sweeps: x from -5 to 5 plus its own half length, its
// height around y = 5, its depth around z = 0; a little generous all round.
constexpr Vec3 TEAPOT_SWEPT_LOW{-12, 1, -5};
constexpr Vec3 TEAPOT_SWEPT_HIGH{12, 9.5, 5};

// The white lines of the picture: the three axes and their 20 tick marks.
const std::vector<Segment3>& axis_segments();

// The window position of scene point (x, y, z), or nothing when the near or
// far plane clips it. The position may lie off the window.
std::optional<ScreenPoint> project(const Camera& camera, double x, double y, double z, int width = 640,
                                   int height = 480);

// The part of `segment` between the near and far planes, on screen, or
// nothing when all of it is clipped.
std::optional<std::pair<ScreenPoint, ScreenPoint>>
project_segment(const Camera& camera, const Segment3& segment, int width = 640, int height = 480);

// Pixels from `p` to the nearest point of the screen segment a-b.
double distance_to_segment(const ScreenPoint& p, const ScreenPoint& a, const ScreenPoint& b);

// Whether the teapot, anywhere on its path, could come between the eye and
// scene point (x, y, z), so that the point need not show its own colour.
bool teapot_may_hide(const Camera& camera, double x, double y, double z);

// Whether `p` lies at least `margin` pixels inside a window of this size.
bool inside(const ScreenPoint& p, int width, int height, int margin = 0);
