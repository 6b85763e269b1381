// The built program started on the test's display and watched only from
// outside: its main window, the picture the screen shows, and real keys and
// clicks sent to it.
#pragma once

#include "image.h"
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

class Demo {
  public:
    explicit Demo(const std::vector<std::string>& args = {}) : process(DEMO_BINARY, args) {}

    // Waits for the main window and its first frame (yellow and white on
    // screen), then gives it the focus with the pointer over it.
    testing::AssertionResult wait_until_shown();

    Image picture() { return x.capture(main_window); }

    // Polls the main window's picture until `holds` accepts it; the failure
    // names `what` and keeps the last capture in `last` for further probes.
    testing::AssertionResult wait_for_picture(const std::function<bool(const Image&)>& holds,
                                              const std::string& what,
                                              std::chrono::milliseconds deadline = CHANGE_DEADLINE);
    testing::AssertionResult wait_for_change(const Image& from,
                                             std::chrono::milliseconds deadline = CHANGE_DEADLINE);

    // A key typed into the main window: focus and pointer go there first, so
    // it works whichever window was used last.
    void press(unsigned long keysym);
    void click_main(int x_pos, int y_pos, unsigned button);

    ChildProcess process;
    XConnection x;
    Window main_window = 0;
};

// The screen box the teapot can cover anywhere on its path (x from -5 to 5
// plus its own size, at y = 5, z = 0) as `camera` sees it; the whole window
// when part of it is out of view.
Box teapot_swept_region(const Camera& camera, int width = 640, int height = 480);

// Whether the white axes and ticks of the picture lie where `camera` puts
// them: points along every line must be white (unless the teapot may stand
// in front), and no pixel well away from all lines may be.
testing::AssertionResult axes_seen_from(const Image& picture, const Camera& camera);

// The axes in the 2D view: y a vertical line through the centre column, x a
// horizontal one through the centre row.
testing::AssertionResult axes_in_2d(const Image& picture);

// Demo::wait_for_picture with the checks above as predicates.
testing::AssertionResult wait_for_camera(Demo& demo, const Camera& camera);
