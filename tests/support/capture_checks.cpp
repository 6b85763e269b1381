// The axis probes that tell which camera a capture of the main window was
// drawn from, and where the teapot may be in it, from the camera model of
// view.h rather than from the program.
#include "capture_checks.h"

#include "probe.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr int MARGIN = 4;       // pixels kept clear of the window's edge
constexpr int LINE_SLACK = 2;   // a 2-pixel line lands within this of its exact place
constexpr double CLEARANCE = 5; // pixels from every line beyond which nothing is white
constexpr int GRID = 6;         // spacing of the probes that must not be white, pixels
constexpr int SAMPLES = 8;      // probes along each line, ends left out
constexpr int MIN_PROBES = 10;  // fewer white probes would prove little
constexpr int REPORTED = 6;     // failures listed in a message

} // namespace

Box teapot_swept_region(const Camera& camera, int width, int height)
{
    Box box{width, height, -1, -1};
    for (double tx : {TEAPOT_SWEPT_LOW.x, TEAPOT_SWEPT_HIGH.x}) {
        for (double ty : {TEAPOT_SWEPT_LOW.y, TEAPOT_SWEPT_HIGH.y}) {
            for (double tz : {TEAPOT_SWEPT_LOW.z, TEAPOT_SWEPT_HIGH.z}) {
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
    const int w = picture.width;
    const int h = picture.height;
    std::ostringstream missing;
    int probed = 0;
    int absent = 0;
    std::vector<std::pair<ScreenPoint, ScreenPoint>> lines;
    for (const Segment3& s : axis_segments()) {
        if (auto line = project_segment(camera, s, w, h)) {
            lines.push_back(*line);
        }
        for (int k = 1; k < SAMPLES; ++k) {
            const double t = static_cast<double>(k) / SAMPLES;
            const Vec3 q = s.from + (s.to - s.from) * t;
            const auto p = project(camera, q.x, q.y, q.z, w, h);
            if (!p || !inside(*p, w, h, MARGIN) || teapot_may_hide(camera, q.x, q.y, q.z)) {
                continue;
            }
            ++probed;
            auto white =
                probe_near(picture, static_cast<int>(p->x), static_cast<int>(p->y), WHITE, LINE_SLACK);
            if (!white && ++absent <= REPORTED) {
                missing << "\n  no line at scene (" << q.x << ", " << q.y << ", " << q.z
                        << "): " << white.message();
            }
        }
    }
    int stray = 0;
    for (int y = GRID / 2; y < h; y += GRID) {
        for (int x = GRID / 2; x < w; x += GRID) {
            const ScreenPoint centre{x + 0.5, y + 0.5};
            bool clear = true;
            for (const auto& [a, b] : lines) {
                if (distance_to_segment(centre, a, b) <= CLEARANCE) {
                    clear = false;
                    break;
                }
            }
            if (clear && picture.matches(x, y, WHITE) && ++stray <= REPORTED) {
                missing << "\n  white at (" << x << ", " << y << "), away from every line";
            }
        }
    }
    if (probed < MIN_PROBES) {
        return testing::AssertionFailure()
               << "only " << probed << " points of the axes in view; too few to judge";
    }
    if (absent > 0 || stray > 0) {
        return testing::AssertionFailure()
               << "axes not as this camera shows them (" << absent << " of " << probed
               << " line points missing, " << stray << " stray white probes):" << missing.str();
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
        auto white = probe_near(picture, cx, y, WHITE, LINE_SLACK);
        if (!white) {
            missing << "\n  y axis: " << white.message();
        }
    }
    for (int x : {MARGIN, cx / 2, cx + cx / 2, picture.width - MARGIN}) {
        auto white = probe_near(picture, x, cy, WHITE, LINE_SLACK);
        if (!white) {
            missing << "\n  x axis: " << white.message();
        }
    }
    if (!missing.str().empty()) {
        return testing::AssertionFailure() << "not the 2D view:" << missing.str();
    }
    return testing::AssertionSuccess();
}
