// Where a point of the scene lands in the main window for a given camera,
// worked out independently of the program, so end-to-end tests can say
// which pixels a white axis must cover after a key press.
#pragma once

#include <optional>

// The camera as the user steers it; angles in degrees.
struct Camera {
    bool three_d = true;           // false: straight down the z axis from 50 units
    double distance = 50;          // orbit distance from the origin
    double azimuth_degrees = 60;   // from +x towards +y
    double elevation_degrees = 25; // above the x-y plane
};

struct ScreenPoint {
    double x, y; // window pixels, origin at the top left
};

// The window position of scene point (x, y, z), or nothing when the near or
// far plane clips it. The position may lie off the window.
std::optional<ScreenPoint> project(const Camera& camera, double x, double y, double z, int width = 640,
                                   int height = 480);

// Whether the teapot, anywhere on its path, could come between the eye and
// scene point (x, y, z), so that the point need not show its own colour.
bool teapot_may_hide(const Camera& camera, double x, double y, double z);

// Whether `p` lies at least `margin` pixels inside a window of this size.
bool inside(const ScreenPoint& p, int width, int height, int margin = 0);
