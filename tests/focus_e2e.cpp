// Keyboard focus in the built program: keys typed while the panel has the
// focus belong to the panel, so its quit keys do not quit and digits typed
// into the Speed field set the speed, seen as the teapot stopping and moving.
// Each case runs on a desktop at scale 1 and at 2x.
#include "process.h"
#include "scaled_panel.h"
#include "wait.h"
#include "x11.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Five animation ticks: long enough for a moving teapot to shift some pixel,
// even where it turns round and moves slowest.
constexpr auto STILL_FOR = 500ms;
constexpr int TABS_TO_SPEED = 4; // Start / Stop, 2D, 3D, then the Speed field

// The main window's pixels as the X server has them, 0xRRGGBB each.
std::vector<uint32_t> grab(Display* dpy, Window w, int width, int height)
{
    std::vector<uint32_t> pixels;
    XImage* image = XGetImage(dpy, w, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return pixels;
    }
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        }
    }
    XDestroyImage(image);
    return pixels;
}

constexpr int SCALES[] = {1, 2}; // desktop scales every case runs at

std::string scale_name(int factor)
{
    return "x" + std::to_string(factor);
}

class Focus : public testing::Test {
  protected:
    explicit Focus(int scale) : factor(scale), demo(DEMO_BINARY, at_desktop_scale(scale)) {}
    void SetUp() override
    {
        const auto found_main = x.wait_for_window("GLUT test", 20s);
        ASSERT_TRUE(found_main.has_value()) << "no main window";
        main_win = *found_main;
        const auto found_panel = x.wait_for_window("GLUI test", 20s);
        ASSERT_TRUE(found_panel.has_value()) << "no panel window";
        panel = *found_panel;
        // Mapped first, then fitted to its controls at the desktop's scale.
        ASSERT_TRUE(
            wait_until([&] { return static_cast<bool>(sized_for_scale(x.geometry(panel), factor)); }, 20s))
            << sized_for_scale(x.geometry(panel), factor).message();
        const Geometry g = x.geometry(main_win);
        width = g.width;
        height = g.height;
        ASSERT_TRUE(wait_until([&] { return shows_teapot(); }, 20s)) << "the teapot never appeared";
        ASSERT_TRUE(moves()) << "the teapot does not move at the start";
    }

    std::vector<uint32_t> picture() { return grab(x.display(), main_win, width, height); }

    bool shows_teapot()
    {
        for (const uint32_t p : picture()) {
            if (p == 0xFFFF00) {
                return true;
            }
        }
        return false;
    }

    // The picture changes within a few ticks.
    bool moves()
    {
        const auto before = picture();
        return wait_until([&] { return picture() != before; }, 5s);
    }

    // The picture stays the same for STILL_FOR, while the program lives.
    bool stands_still()
    {
        auto last = picture();
        auto since = Clock::now();
        return wait_until(
            [&] {
                auto now = picture();
                if (now != last || now.empty()) {
                    last = now;
                    since = Clock::now();
                    return false;
                }
                return Clock::now() - since >= STILL_FOR;
            },
            10s);
    }

    void focus_panel()
    {
        x.focus(panel);
        x.move_pointer(panel, 1, 1); // on no control
    }

    void tap(unsigned long keysym, bool shift = false)
    {
        if (shift) {
            x.key(XK_Shift_L, true);
        }
        x.tap(keysym);
        if (shift) {
            x.key(XK_Shift_L, false);
        }
    }

    // Ends the program the normal way, so each test also sees it quit.
    void quit_from_main_window()
    {
        x.focus(main_win);
        x.move_pointer(main_win, width / 2, height / 2);
        x.tap(XK_Escape);
        const auto status = demo.wait_exit(10s);
        ASSERT_TRUE(status.has_value()) << "Esc in the main window did not end the program";
        EXPECT_EQ(exit_code(*status), 0);
    }

    int factor; // the desktop's scale
    ChildProcess demo;
    XConnection x;
    Window main_win = 0;
    Window panel = 0;
    int width = 0;
    int height = 0;
};

struct QuitKey {
    const char* name;
    unsigned long keysym;
    bool shift;
};

// Names the case in test listings, instead of its bytes.
void PrintTo(const QuitKey& key, std::ostream* os)
{
    *os << key.name;
}

// A quit key at a desktop scale.
class QuitKeyInPanel : public Focus, public testing::WithParamInterface<std::tuple<QuitKey, int>> {
  protected:
    QuitKeyInPanel() : Focus(std::get<1>(GetParam())) {}
};

TEST_P(QuitKeyInPanel, LeavesTheProgramRunning)
{
    const QuitKey& key = std::get<0>(GetParam());
    focus_panel();
    tap(key.keysym, key.shift);
    // Then Start / Stop by keyboard: once the teapot has stopped, the panel
    // has handled every key typed before, and the quit key did not quit.
    tap(XK_Tab);
    tap(XK_space);
    EXPECT_TRUE(stands_still()) << "Start / Stop did not stop the teapot";
    ASSERT_TRUE(demo.running()) << "the key typed into the panel ended the program";
    quit_from_main_window();
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitKeyInPanel,
                         testing::Combine(testing::Values(QuitKey{"q", XK_q, false}, QuitKey{"Q", XK_q, true},
                                                          QuitKey{"Esc", XK_Escape, false}),
                                          testing::ValuesIn(SCALES)),
                         [](const testing::TestParamInfo<std::tuple<QuitKey, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    scale_name(std::get<1>(info.param));
                         });

class FocusAtScale : public Focus, public testing::WithParamInterface<int> {
  protected:
    FocusAtScale() : Focus(GetParam()) {}
};

TEST_P(FocusAtScale, DigitsTypedIntoTheSpeedFieldSetTheSpeed)
{
    focus_panel();
    for (int i = 0; i < TABS_TO_SPEED; ++i) {
        tap(XK_Tab);
    }
    tap(XK_0);
    tap(XK_Return);
    // Speed 0: the animation still runs and redraws, with the teapot in place.
    EXPECT_TRUE(stands_still()) << "speed 0 typed into the panel did not stop the teapot";
    ASSERT_TRUE(demo.running());

    // The field keeps the focus; a new number sets the teapot going again,
    // which a Start / Stop press could not have done here.
    tap(XK_3);
    tap(XK_Return);
    EXPECT_TRUE(moves()) << "speed 3 typed into the panel did not set the teapot going";
    ASSERT_TRUE(demo.running());
    quit_from_main_window();
}

INSTANTIATE_TEST_SUITE_P(Scales, FocusAtScale, testing::ValuesIn(SCALES),
                         [](const testing::TestParamInfo<int>& info) { return scale_name(info.param); });

} // namespace
