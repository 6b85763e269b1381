// Start-up, input and picture polling for end-to-end tests of the built
// program.
#include "demo.h"

#include <X11/keysym.h>

// Sets main_window, which picture(), tap_main, click_main and the pointer moves of the panel
// helpers all use, so it has to succeed before any of them is called.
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
    // The middle of a 640 x 480 window; the other helpers bring the pointer back to this same
    // point.
    x.move_pointer(main_window, 320, 240);
    return testing::AssertionSuccess();
}

// Each poll hands `holds` a fresh capture, so it may run many times and must cope with half-drawn
// frames. A state that comes and goes between two polls is missed.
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
        // The reference is captured anew in each round, so one late frame can satisfy only one of
        // the three.
        auto changed = wait_for_change(picture());
        if (!changed) {
            return changed << " (change " << i + 1 << " of 3)";
        }
    }
    return testing::AssertionSuccess();
}

// Each differing capture restarts the quiet period: with quiet at 400 ms, a change seen 300 ms in
// puts the earliest success at about 700 ms. `deadline` must therefore exceed `quiet`, or even a
// motionless picture fails.
testing::AssertionResult Demo::wait_until_still(Image* last, std::chrono::milliseconds quiet,
                                                std::chrono::milliseconds deadline)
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
        deadline);
    // Written on failure too, so the caller then gets the latest capture of a picture that was
    // still changing.
    if (last != nullptr) {
        *last = previous;
    }
    if (still) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the picture never stood still for " << quiet.count() << " ms";
}

// Success here is wait_for_change running out of time, so a passing call takes the whole interval
// while a failing one returns at the first change seen.
testing::AssertionResult Demo::stays(const Image& from, std::chrono::milliseconds interval)
{
    const auto changed = wait_for_change(from, interval);
    if (!changed) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the picture changed within " << interval.count() << " ms";
}

// Needs main_window from wait_until_shown. It fills panel_window and then controls, which
// click_panel, type_speed and wait_for_selected_view depend on.
testing::AssertionResult Demo::wait_for_panel()
{
    auto w = x.wait_for_window("GLUI test", SHOW_DEADLINE);
    if (!w) {
        return testing::AssertionFailure() << "no \"GLUI test\" window within the deadline";
    }
    panel_window = *w;
    x.move_pointer(main_window, 320, 240);
    std::vector<ReportedPart> reported;
    // The assignment inside the condition keeps the reading that ended the wait; an empty one
    // means nothing has been reported yet.
    if (!wait_until([&] { return !(reported = layout.read()).empty(); }, SHOW_DEADLINE)) {
        return testing::AssertionFailure() << "the program never reported its panel's layout";
    }
    std::string why;
    const std::optional<PanelControls> found = controls_from_layout(reported, &why);
    if (!found) {
        return testing::AssertionFailure() << why;
    }
    controls = *found;
    // Reported once drawn; shown on the screen a moment later.
    if (!wait_until([&] { return selected_view(panel_picture(), controls) >= 0; }, CHANGE_DEADLINE)) {
        return testing::AssertionFailure() << "the panel's picture never showed a view selected: "
                                           << describe_view(panel_picture(), controls);
    }
    return testing::AssertionSuccess();
}

void Demo::click_panel(const Box& control)
{
    x.click(panel_window, centre_x(control), centre_y(control));
    // Let go over the control, as a hand would, even where a window
    // manager's click to focus holds the release back for a moment.
    x.wait_until_buttons_up(CHANGE_DEADLINE);
    x.move_pointer(main_window, 320, 240);
}

void Demo::type_speed(const std::string& text)
{
    x.focus(panel_window);
    click_panel(controls.speed_field);
    x.type(text);
}

// `view` must be the camera in force now. From a 3D view the first r is expected to give 2D, and
// the second to restore `view` itself, not just the starting orbit.
testing::AssertionResult Demo::press_r_twice(const Camera& view)
{
    tap_main(XK_r);
    // Without this wait the check after the second r could pass on the old picture, before either
    // key was handled.
    auto other = wait_for_camera(*this, view.three_d ? Camera{false} : Camera{});
    if (!other) {
        return other << " (the first r of press_r_twice)";
    }
    tap_main(XK_r);
    auto back = wait_for_camera(*this, view);
    if (!back) {
        return back << " (the second r of press_r_twice)";
    }
    return testing::AssertionSuccess();
}

// Call it while the animation runs, since the click goes to the one Start / Stop control. The r
// presses come before the stillness check so that a slow program, with the click still queued,
// isn't taken for a stopped one. `still` is left untouched if they fail.
testing::AssertionResult Demo::stop_animation(Image* still, const Camera& view)
{
    click_panel(controls.start_stop);
    auto handled = press_r_twice(view);
    if (!handled) {
        return handled;
    }
    return wait_until_still(still);
}

// A negative result from selected_view matches neither 0 nor 1, so polling goes on. The failure
// text describes a new capture, which may be later than the last one polled.
testing::AssertionResult Demo::wait_for_selected_view(int view)
{
    if (wait_until([&] { return selected_view(panel_picture(), controls) == view; }, CHANGE_DEADLINE)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the panel never showed " << (view == 0 ? "2D" : "3D")
                                       << " selected; " << describe_view(panel_picture(), controls);
}

void Demo::tap_main(unsigned long keysym)
{
    x.focus(main_window);
    x.move_pointer(main_window, 320, 240);
    x.tap(keysym);
}

// Unlike click_panel, this neither waits for the button to come up nor moves the pointer elsewhere
// afterwards.
void Demo::click_main(int x_pos, int y_pos, unsigned button)
{
    x.focus(main_window);
    x.click(main_window, x_pos, y_pos, button);
}

testing::AssertionResult wait_for_camera(Demo& demo, const Camera& camera)
{
    Image last;
    auto seen = demo.wait_for_picture(
        [&](const Image& p) {
            // Kept so that the failure explains the very capture that was rejected; a new one
            // might already show the right axes.
            last = p;
            return static_cast<bool>(axes_seen_from(p, camera));
        },
        "the axes as this camera sees them");
    if (seen) {
        return seen;
    }
    return seen << "; last picture: " << axes_seen_from(last, camera).message();
}
