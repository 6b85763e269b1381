// The demo's camera as plain vector arithmetic: a 30-degree perspective
// (near 1, far 100) after a look-at, as gluPerspective and gluLookAt build it.
#include "view.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct Vec {
    double x, y, z;
};

Vec operator-(const Vec& a, const Vec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec cross(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec normalise(const Vec& v)
{
    const double n = std::sqrt(dot(v, v));
    return {v.x / n, v.y / n, v.z / n};
}

constexpr double PI = 3.14159265358979323846;
constexpr double FIELD_OF_VIEW_DEGREES = 30;
constexpr double NEAR = 1;
constexpr double FAR = 100;

// The box the teapot sweeps: x from -5 to 5 plus its own half length, its
// height around y = 5, its depth around z = 0; a little generous all round.
constexpr Vec SWEPT_LOW{-12, 1, -5};
constexpr Vec SWEPT_HIGH{12, 9.5, 5};

struct View {
    Vec eye, centre, up;
};

View view_of(const Camera& camera)
{
    if (!camera.three_d) {
        return {{0, 0, 50}, {0, 0, 0}, {0, 1, 0}};
    }
    const double a = camera.azimuth_degrees * PI / 180;
    const double e = camera.elevation_degrees * PI / 180;
    return {{camera.distance * std::cos(e) * std::cos(a), camera.distance * std::cos(e) * std::sin(a),
             camera.distance * std::sin(e)},
            {0, 0, 1},
            {0, 0, 1}};
}

} // namespace

bool teapot_may_hide(const Camera& camera, double x, double y, double z)
{
    // Slab test of the segment from the eye (t = 0) to the point (t = 1).
    const Vec from = view_of(camera).eye;
    const Vec d = Vec{x, y, z} - from;
    double enter = 0;
    double leave = 1;
    const double start[] = {from.x, from.y, from.z};
    const double step[] = {d.x, d.y, d.z};
    const double low[] = {SWEPT_LOW.x, SWEPT_LOW.y, SWEPT_LOW.z};
    const double high[] = {SWEPT_HIGH.x, SWEPT_HIGH.y, SWEPT_HIGH.z};
    for (int i = 0; i < 3; ++i) {
        if (step[i] == 0) {
            if (start[i] < low[i] || start[i] > high[i]) {
                return false;
            }
            continue;
        }
        double t0 = (low[i] - start[i]) / step[i];
        double t1 = (high[i] - start[i]) / step[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave;
}

std::optional<ScreenPoint> project(const Camera& camera, double x, double y, double z, int width, int height)
{
    const auto [eye, centre, up] = view_of(camera);
    const Vec forward = normalise(centre - eye);
    const Vec side = normalise(cross(forward, up));
    const Vec true_up = cross(side, forward);
    const Vec p = Vec{x, y, z} - eye;
    const double depth = dot(p, forward);
    if (depth < NEAR || depth > FAR) {
        return std::nullopt;
    }
    const double focal = 1 / std::tan(FIELD_OF_VIEW_DEGREES * PI / 360);
    const double aspect = static_cast<double>(width) / height;
    const double ndc_x = dot(p, side) * focal / aspect / depth;
    const double ndc_y = dot(p, true_up) * focal / depth;
    return ScreenPoint{(ndc_x + 1) / 2 * width, (1 - ndc_y) / 2 * height};
}

bool inside(const ScreenPoint& p, int width, int height, int margin)
{
    return p.x >= margin && p.y >= margin && p.x < width - margin && p.y < height - margin;
}
