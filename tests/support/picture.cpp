// The picture's geometry as the tests expect it, independent of the code
// that draws it.
#include "picture.h"

#include "scene.h"
#include "view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

double pixels_to_axes(const GlMatrices& cam, double wx, double wy)
{
    // Stays infinite if there are no axis segments at all, so a comparison against a pixel limit
    // then fails rather than passes.
    double best = std::numeric_limits<double>::infinity();
    for (const Segment3& s : axis_segments()) {
        const Vec3 a = window_position(cam, {s.from.x, s.from.y, s.from.z});
        const Vec3 b = window_position(cam, {s.to.x, s.to.y, s.to.z});
        // Depth runs from 0 at the near plane to 1 at the far plane. An end outside that range
        // would be clipped, or, behind the eye, projected mirrored, and the 2D distance below
        // would be measured to a line that is not on screen.
        if (a.z <= 0 || a.z >= 1 || b.z <= 0 || b.z >= 1) {
            throw std::logic_error("an axis segment is not wholly between the near and far planes");
        }
        best = std::min(best, distance_to_segment({wx, wy}, {a.x, a.y}, {b.x, b.y}));
    }
    return best;
}

Box projected_box(const GlMatrices& cam, const Vec3& c, const Vec3& h, int margin_px)
{
    // The box starts inside out, so the first corner sets all four sides.
    double x0 = std::numeric_limits<double>::infinity();
    double y0 = x0;
    double x1 = -x0;
    double y1 = -x0;
    // Bits 0, 1 and 2 of the corner number choose the sign along x, y and z: corner 5 (binary 101)
    // is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p{c.x + ((corner & 1) != 0 ? h.x : -h.x), c.y + ((corner & 2) != 0 ? h.y : -h.y),
                     c.z + ((corner & 4) != 0 ? h.z : -h.z)};
        const Vec3 w = window_position(cam, p);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    // Rounding goes outwards before the margin is added: with a margin of 2, x from 10.3 to 20.1
    // becomes 8 to 23.
    return {static_cast<int>(std::floor(x0)) - margin_px, static_cast<int>(std::floor(y0)) - margin_px,
            static_cast<int>(std::ceil(x1)) + margin_px, static_cast<int>(std::ceil(y1)) + margin_px};
}

Box teapot_box(const GlMatrices& cam)
{
    return projected_box(cam, {teapot_x, teapot_y, teapot_z}, TEAPOT_HALF_EXTENT, 2);
}
