// The picture's geometry as the tests expect it, independent of the code
// that draws it.
#include "picture.h"

#include "scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

const std::vector<Segment>& axis_segments()
{
    static const std::vector<Segment> segments = [] {
        std::vector<Segment> s{{{0, -40, 0}, {0, 40, 0}, "y axis"},
                               {{-40, 0, 0}, {40, 0, 0}, "x axis"},
                               {{0, 0, 0}, {0, 0, 20}, "z axis"}};
        for (int i = 1; i <= 10; ++i) {
            s.push_back({{double(i), 1, 0}, {double(i), -1, 0}, "x tick " + std::to_string(i)});
        }
        for (int i = 1; i <= 10; ++i) {
            s.push_back({{0, 1, double(i)}, {0, -1, double(i)}, "z tick " + std::to_string(i)});
        }
        return s;
    }();
    return segments;
}

double pixels_to_axes(const Camera& cam, double wx, double wy)
{
    double best = std::numeric_limits<double>::infinity();
    for (const Segment& s : axis_segments()) {
        const Vec3 a = window_position(cam, s.from);
        const Vec3 b = window_position(cam, s.to);
        if (a.z <= 0 || a.z >= 1 || b.z <= 0 || b.z >= 1) {
            throw std::logic_error(s.what + " is not wholly in front of the eye");
        }
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((wx - a.x) * dx + (wy - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(wx - (a.x + t * dx), wy - (a.y + t * dy)));
    }
    return best;
}

PixelBox projected_box(const Camera& cam, const Vec3& c, const Vec3& h, int margin_px)
{
    double x0 = std::numeric_limits<double>::infinity();
    double y0 = x0;
    double x1 = -x0;
    double y1 = -x0;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p{c.x + ((corner & 1) != 0 ? h.x : -h.x), c.y + ((corner & 2) != 0 ? h.y : -h.y),
                     c.z + ((corner & 4) != 0 ? h.z : -h.z)};
        const Vec3 w = window_position(cam, p);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return {static_cast<int>(std::floor(x0)) - margin_px, static_cast<int>(std::floor(y0)) - margin_px,
            static_cast<int>(std::ceil(x1)) + margin_px, static_cast<int>(std::ceil(y1)) + margin_px};
}

int count_inside(const Frame& f, const PixelBox& box, const Rgb& colour)
{
    int n = 0;
    for (int y = std::max(box.y0, 0); y <= std::min(box.y1, f.height - 1); ++y) {
        for (int x = std::max(box.x0, 0); x <= std::min(box.x1, f.width - 1); ++x) {
            n += near(f.at(x, y), colour) ? 1 : 0;
        }
    }
    return n;
}

int count_outside(const Frame& f, const PixelBox& box, const Rgb& colour)
{
    return f.count(colour) - count_inside(f, box, colour);
}

PixelBox teapot_box(const Camera& cam)
{
    return projected_box(cam, {teapot_x, teapot_y, teapot_z}, TEAPOT_HALF_EXTENT, 2);
}
