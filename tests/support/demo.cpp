// Start-up, input and picture polling for end-to-end tests of the built
// program, plus the axis probes that tell which camera a picture was drawn
// from.
#include "demo.h"

#include <X11/keysym.h>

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

testing::AssertionResult Demo::keeps_moving()
{
    for (int i = 0; i < 3; ++i) {
        auto changed = wait_for_change(picture());
        if (!changed) {
            return changed << " (change " << i + 1 << " of 3)";
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult Demo::wait_until_still(Image* last, std::chrono::milliseconds quiet)
{
    Image previous = picture();
    auto since = std::chrono::steady_clock::now();
    const bool still = wait_until(
        [&] {
            Image now = picture();
            if (!(now == previous)) {
                previous = std::move(now);
                since = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - since >= quiet;
        },
        CHANGE_DEADLINE);
    if (last != nullptr) {
        *last = previous;
    }
    if (still) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the picture never stood still for " << quiet.count() << " ms";
}

testing::AssertionResult Demo::stays(const Image& from, std::chrono::milliseconds interval)
{
    const auto changed = wait_for_change(from, interval);
    if (!changed) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the picture changed within " << interval.count() << " ms";
}

testing::AssertionResult Demo::wait_for_panel()
{
    auto w = x.wait_for_window("GLUI test", SHOW_DEADLINE);
    if (!w) {
        return testing::AssertionFailure() << "no \"GLUI test\" window within the deadline";
    }
    panel_window = *w;
    x.move_pointer(main_window, 320, 240);
    std::string why;
    std::optional<PanelControls> found;
    if (!wait_until([&] { return (found = find_controls(panel_picture(), &why)).has_value(); },
                    SHOW_DEADLINE)) {
        return testing::AssertionFailure() << "the panel's controls were not found: " << why;
    }
    controls = *found;
    return testing::AssertionSuccess();
}

void Demo::click_panel(const Box& control)
{
    x.click(panel_window, centre_x(control), centre_y(control));
    x.move_pointer(main_window, 320, 240);
}

void Demo::type_speed(const std::string& text)
{
    x.focus(panel_window);
    click_panel(controls.speed_field);
    x.type(text);
}

testing::AssertionResult Demo::sync(const Camera& view)
{
    press(XK_r);
    auto other = wait_for_camera(*this, view.three_d ? Camera{false} : Camera{});
    if (!other) {
        return other << " (the first r of a sync)";
    }
    press(XK_r);
    auto back = wait_for_camera(*this, view);
    if (!back) {
        return back << " (the second r of a sync)";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult Demo::stop_animation(Image* still, const Camera& view)
{
    click_panel(controls.start_stop);
    auto handled = sync(view);
    if (!handled) {
        return handled;
    }
    return wait_until_still(still);
}

testing::AssertionResult Demo::wait_for_selected_view(int view)
{
    if (wait_until([&] { return selected_view(panel_picture(), controls) == view; }, CHANGE_DEADLINE)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the panel never showed " << (view == 0 ? "2D" : "3D")
                                       << " selected; it shows " << selected_view(panel_picture(), controls);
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
            const Vec3 q{s.from.x + (s.to.x - s.from.x) * t, s.from.y + (s.to.y - s.from.y) * t,
                         s.from.z + (s.to.z - s.from.z) * t};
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
    constexpr int MARGIN = 4;
    constexpr int LINE_SLACK = 2;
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

testing::AssertionResult wait_for_camera(Demo& demo, const Camera& camera)
{
    Image last;
    auto seen = demo.wait_for_picture(
        [&](const Image& p) {
            last = p;
            return static_cast<bool>(axes_seen_from(p, camera));
        },
        "the axes as this camera sees them");
    if (seen) {
        return seen;
    }
    return seen << "; last picture: " << axes_seen_from(last, camera).message();
}
