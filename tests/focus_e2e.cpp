// Keyboard focus in the built program: keys typed while the panel has the
// focus belong to the panel, so its quit keys do not quit and digits typed
// into the Speed field set the speed, seen as the teapot stopping and moving.
// Each case runs on a desktop at scale 1 and at 2x.
#include "demo.h"
#include "scaled_panel.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

// Five animation ticks: long enough for a moving teapot to shift some pixel,
// even where it turns round and moves slowest.
constexpr auto STILL_FOR = 500ms;

constexpr int SCALES[] = {1, 2}; // desktop scales every case runs at

std::string scale_name(int factor)
{
    return "x" + std::to_string(factor);
}

class Focus : public testing::Test {
  protected:
    explicit Focus(int scale) : factor(scale), demo(at_desktop_scale(scale)) {}
    void SetUp() override
    {
        ASSERT_TRUE(demo.wait_until_shown());
        // Mapped first, then fitted to its controls at the desktop's scale.
        ASSERT_TRUE(wait_for_scaled_panel(demo, factor));
        ASSERT_TRUE(sized_for_scale(demo.x.geometry(demo.panel_window), demo.layout.read(), factor));
        ASSERT_TRUE(moves()) << "the teapot does not move at the start";
    }

    testing::AssertionResult moves() { return demo.wait_for_change(demo.picture()); }
    testing::AssertionResult stands_still() { return demo.wait_until_still(nullptr, STILL_FOR); }

    void focus_panel()
    {
        demo.x.focus(demo.panel_window);
        demo.x.move_pointer(demo.panel_window, 1, 1); // on no control
    }

    void tap(unsigned long keysym) { demo.x.tap(keysym); }

    // Ends the program the normal way, so each test also sees it quit.
    void quit_from_main_window()
    {
        demo.tap_main(XK_Escape);
        const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
        ASSERT_TRUE(status.has_value()) << "Esc in the main window did not end the program";
        EXPECT_EQ(exit_code(*status), 0);
    }

    int factor; // the desktop's scale
    Demo demo;
};

struct QuitKey {
    const char* name;
    unsigned long keysym; // a shifted one (XK_Q) is typed with Shift held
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
    focus_panel();
    tap(std::get<0>(GetParam()).keysym);
    // Then Start / Stop by keyboard: once the teapot has stopped, the panel
    // has handled every key typed before, and the quit key did not quit.
    for (int i = 0; i <= demo.controls.stops.start_stop; ++i) {
        tap(XK_Tab);
    }
    tap(XK_space);
    EXPECT_TRUE(stands_still()) << "Start / Stop did not stop the teapot";
    ASSERT_TRUE(demo.process.running()) << "the key typed into the panel ended the program";
    quit_from_main_window();
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitKeyInPanel,
                         testing::Combine(testing::Values(QuitKey{"q", XK_q}, QuitKey{"Q", XK_Q},
                                                          QuitKey{"Esc", XK_Escape}),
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
    // From no focus, one Tab a stop on to the Speed field.
    for (int i = 0; i <= demo.controls.stops.speed; ++i) {
        tap(XK_Tab);
    }
    tap(XK_0);
    tap(XK_Return);
    // Speed 0: the animation still runs and redraws, with the teapot in place.
    EXPECT_TRUE(stands_still()) << "speed 0 typed into the panel did not stop the teapot";
    ASSERT_TRUE(demo.process.running());

    // The field keeps the focus; a new number sets the teapot going again,
    // which a Start / Stop press could not have done here.
    tap(XK_3);
    tap(XK_Return);
    EXPECT_TRUE(moves()) << "speed 3 typed into the panel did not set the teapot going";
    ASSERT_TRUE(demo.process.running());
    quit_from_main_window();
}

INSTANTIATE_TEST_SUITE_P(Scales, FocusAtScale, testing::ValuesIn(SCALES),
                         [](const testing::TestParamInfo<int>& info) { return scale_name(info.param); });

} // namespace
