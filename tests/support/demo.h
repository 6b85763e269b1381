// The built program started on the test's display and driven only from
// outside: its windows found, real keys and clicks sent to it, and its
// picture polled until it shows what a test waits for (capture_checks.h
// judges what a picture shows).
#pragma once

#include "capture_checks.h"
#include "image.h"
#include "panel_layout.h"
#include "probe.h"
#include "process.h"
#include "view.h"
#include "wait.h"
#include "x11.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

constexpr auto SHOW_DEADLINE = 20s;   // start-up on a slow, loaded machine
constexpr auto CHANGE_DEADLINE = 10s; // one input or a few timer ticks, with room to spare
// Four timer periods: a running animation changes the picture in each.
constexpr auto STILL_INTERVAL = 400ms;

class Demo {
  public:
    explicit Demo(const std::vector<std::string>& args = {}) : process(DEMO_BINARY, args) {}

    // Waits for the main window and its first frame (yellow and white on
    // screen), then gives it the focus with the pointer over it.
    testing::AssertionResult wait_until_shown();

    Image picture() { return x.capture(main_window); }

    // Polls the main window's picture until `holds` accepts it; the failure
    // names `what`.
    testing::AssertionResult wait_for_picture(const std::function<bool(const Image&)>& holds,
                                              const std::string& what,
                                              std::chrono::milliseconds deadline = CHANGE_DEADLINE);
    testing::AssertionResult wait_for_change(const Image& from,
                                             std::chrono::milliseconds deadline = CHANGE_DEADLINE);
    // Three changes in a row: a running animation redraws every tick with
    // the teapot moved, while a stopped one may still draw one frame that
    // was already due.
    testing::AssertionResult keeps_moving();
    // Waits until the picture has not changed for `quiet`, at most for
    // `deadline`; the last capture goes to `last` when given.
    testing::AssertionResult wait_until_still(Image* last = nullptr,
                                              std::chrono::milliseconds quiet = STILL_INTERVAL,
                                              std::chrono::milliseconds deadline = CHANGE_DEADLINE);
    // Checks that the picture stays `from` for `interval`: what a frame that
    // must not be drawn looks like from outside.
    testing::AssertionResult stays(const Image& from, std::chrono::milliseconds interval = STILL_INTERVAL);

    // Waits for the "GLUI test" window and its first frame, and takes its
    // controls from the layout the program reports (with the pointer over
    // the main window, so none is hovered). A control the tests need and
    // the program does not have fails at once, naming both.
    testing::AssertionResult wait_for_panel();
    Image panel_picture() { return x.capture(panel_window); }
    // A left click on the middle of a control; once X has the button up,
    // the pointer goes back over the main window, so no control stays hovered.
    void click_panel(const Box& control);
    // Text typed into the panel's speed field: a click on it, then the keys.
    void type_speed(const std::string& text);
    // Presses r twice and waits for the other view and then `view` again:
    // the program handles events in the order they were sent, so after this
    // every earlier key and click has been handled. From the 2D view the
    // other one is the orbit camera at its start.
    testing::AssertionResult press_r_twice(const Camera& view = Camera{});
    // Start / Stop, handled for certain, then waits until the picture stands
    // still and keeps that picture in `still`.
    testing::AssertionResult stop_animation(Image* still = nullptr, const Camera& view = Camera{});
    // Polls the panel until its radio group shows `view` (0 2D, 1 3D).
    testing::AssertionResult wait_for_selected_view(int view);

    // A key typed into the main window: focus and pointer go there first, so
    // it works whichever window was used last.
    void tap_main(unsigned long keysym);
    void click_main(int x_pos, int y_pos, unsigned button);

    LayoutFile layout; // before the process: the program reports to it
    ChildProcess process;
    XConnection x;
    Window main_window = 0;
    Window panel_window = 0;
    PanelControls controls{};
};

// Demo::wait_for_picture with axes_seen_from as the predicate; the failure
// tells what was wrong with the last picture.
testing::AssertionResult wait_for_camera(Demo& demo, const Camera& camera);
