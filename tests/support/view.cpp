// The demo's camera as plain vector arithmetic: a 30-degree perspective
// (near 1, far 100) after a look-at, as gluPerspective and gluLookAt build it.
#include "view.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Written out, not taken from scene.h: this model is an independent check of
// the program's camera, with a precise pi.
constexpr double PI = 3.14159265358979323846;
// The full vertical angle; screen_of divides by 360 rather than 180 to get half of it in radians.
constexpr double FIELD_OF_VIEW_DEGREES = 30;
constexpr double NEAR = 1;
constexpr double FAR = 100;

// Here up is only a hint and need not be at right angles to the line of sight; basis_of
// straightens it.
struct View {
    Vec3 eye, centre, up;
};

View view_of(const Camera& camera)
{
    // The flat view ignores the distance and both angles.
    if (!camera.three_d) {
        return {{0, 0, 50}, {0, 0, 0}, {0, 1, 0}};
    }
    const double a = camera.azimuth_degrees * PI / 180;
    const double e = camera.elevation_degrees * PI / 180;
    // The eye orbits the origin but looks at a point one unit above it. The default camera puts it
    // near (22.7, 39.2, 21.1).
    return {{camera.distance * std::cos(e) * std::cos(a), camera.distance * std::cos(e) * std::sin(a),
             camera.distance * std::sin(e)},
            {0, 0, 1},
            {0, 0, 1}};
}

} // namespace

bool teapot_may_hide(const Camera& camera, double x, double y, double z)
{
    // Slab test of the segment from the eye (t = 0) to the point (t = 1).
    const Vec3 from = view_of(camera).eye;
    const Vec3 d = Vec3{x, y, z} - from;
    // The stretch of the segment inside the slabs tested so far. Starting from 0 to 1 rules out a
    // box behind the point or behind the eye.
    double enter = 0;
    double leave = 1;
    const double start[] = {from.x, from.y, from.z};
    const double step[] = {d.x, d.y, d.z};
    const double low[] = {TEAPOT_SWEPT_LOW.x, TEAPOT_SWEPT_LOW.y, TEAPOT_SWEPT_LOW.z};
    const double high[] = {TEAPOT_SWEPT_HIGH.x, TEAPOT_SWEPT_HIGH.y, TEAPOT_SWEPT_HIGH.z};
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this slab would divide by zero. It either misses the box
        // altogether or is not limited by this axis.
        if (step[i] == 0) {
            if (start[i] < low[i] || start[i] > high[i]) {
                return false;
            }
            continue;
        }
        double t0 = (low[i] - start[i]) / step[i];
        double t1 = (high[i] - start[i]) / step[i];
        // Travelling towards lower coordinates meets the high face first. From z = 50 to z = 0 the
        // faces at -5 and 5 give 1.1 and 0.9, which must be swapped.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave;
}

namespace {

// Where the eye is and which way it looks.
struct CameraBasis {
    // The three directions are unit vectors at right angles, so dot products with them give camera
    // coordinates.
    Vec3 eye, forward, side, up;
};

CameraBasis basis_of(const Camera& camera)
{
    const auto [eye, centre, up] = view_of(camera);
    const Vec3 forward = normalise(centre - eye);
    // Forward and up are not generally perpendicular, so this product needs normalising; the one
    // below joins two perpendicular unit vectors and does not. The line of sight must not run
    // parallel to up.
    const Vec3 side = normalise(cross(forward, up));
    return {eye, forward, side, cross(side, forward)};
}

double depth_of(const CameraBasis& f, const Vec3& p)
{
    // Distance along the view direction, not from the eye in a straight line, because the clipping
    // planes are flat.
    return dot(p - f.eye, f.forward);
}

ScreenPoint screen_of(const CameraBasis& f, const Vec3& point, int width, int height)
{
    const Vec3 p = point - f.eye;
    const double depth = dot(p, f.forward);
    const double focal = 1 / std::tan(FIELD_OF_VIEW_DEGREES * PI / 360);
    // Without the cast 640 / 480 would be 1.
    const double aspect = static_cast<double>(width) / height;
    const double ndc_x = dot(p, f.side) * focal / aspect / depth;
    const double ndc_y = dot(p, f.up) * focal / depth;
    // Maps -1..1 onto the window, with y flipped because rows count downwards. In the flat view at
    // 640x480, (10, 0, 0) has depth 50 and ndc_x about 0.56, so it lands near x = 499.
    return {(ndc_x + 1) / 2 * width, (1 - ndc_y) / 2 * height};
}

} // namespace

std::optional<ScreenPoint> project(const Camera& camera, double x, double y, double z, int width, int height)
{
    const CameraBasis f = basis_of(camera);
    const double depth = depth_of(f, {x, y, z});
    // Clipping first also keeps screen_of from dividing by a zero depth.
    if (depth < NEAR || depth > FAR) {
        return std::nullopt;
    }
    return screen_of(f, {x, y, z}, width, height);
}

std::optional<std::pair<ScreenPoint, ScreenPoint>>
project_segment(const Camera& camera, const Segment3& segment, int width, int height)
{
    const CameraBasis f = basis_of(camera);
    const Vec3 a = segment.from;
    const Vec3 b = segment.to;
    // Depth is linear along the segment; keep the stretch within the planes.
    const double da = depth_of(f, a);
    const double db = depth_of(f, b);
    double t0 = 0;
    double t1 = 1;
    // With constant depth the divisions below would be by zero, and the segment is kept or dropped
    // whole.
    if (da == db) {
        if (da < NEAR || da > FAR) {
            return std::nullopt;
        }
    } else {
        // For depths from -9 to 11 the near plane is met at t = 0.5 and the far one at 5.45, so
        // the second half is kept.
        double near_t = (NEAR - da) / (db - da);
        double far_t = (FAR - da) / (db - da);
        if (near_t > far_t) {
            std::swap(near_t, far_t);
        }
        t0 = std::max(t0, near_t);
        t1 = std::min(t1, far_t);
        if (t0 > t1) {
            return std::nullopt;
        }
    }
    const Vec3 d = b - a;
    const Vec3 from = a + d * t0;
    const Vec3 to = a + d * t1;
    return std::pair{screen_of(f, from, width, height), screen_of(f, to, width, height)};
}

double distance_to_segment(const ScreenPoint& p, const ScreenPoint& a, const ScreenPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment of no length is treated as its point a.
    double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    // Beyond an end, the distance is to that end: from (13, 4) to the segment (0, 0)-(10, 0) it is
    // 5.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

const std::vector<Segment3>& axis_segments()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Segment3> segments = [] {
        std::vector<Segment3> s{
            {{0, -40, 0}, {0, 40, 0}}, {{-40, 0, 0}, {40, 0, 0}}, {{0, 0, 0}, {0, 0, 20}}};
        for (int i = 1; i <= 10; ++i) {
            s.push_back({{static_cast<double>(i), 1, 0}, {static_cast<double>(i), -1, 0}});
        }
        for (int i = 1; i <= 10; ++i) {
            s.push_back({{0, 1, static_cast<double>(i)}, {0, -1, static_cast<double>(i)}});
        }
        return s;
    }();
    return segments;
}

bool inside(const ScreenPoint& p, int width, int height, int margin)
{
    // The right and bottom limits are exclusive: with width 640 and margin 10, x may run from 10
    // to just under 630.
    return p.x >= margin && p.y >= margin && p.x < width - margin && p.y < height - margin;
}
