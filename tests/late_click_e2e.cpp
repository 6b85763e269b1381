// Two quick clicks on Start / Stop after random panel and main-window input:
// the teapot must be moving again soon after the second, every time. Seeded,
// so a failure names the seed and pair that replay it.
#include "controls.h"
#include "demo.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr std::uint64_t SEEDS[] = {17, 18, 1001, 4242, 65537, 271828, 314159, 8675309};
constexpr int PAIRS_PER_SEED = 25;
constexpr int MOST_ACTIONS = 4; // random actions before each double click
// The animation ticks every 100 ms: two clicks handled when they arrive have
// it moving again within a few ticks, even on a loaded machine.
constexpr std::chrono::milliseconds TAKES_EFFECT_DEADLINE = 1500ms;

// The speed the test keeps in [1, SPEED_MAX], so that a running teapot always moves.
class Actions {
  public:
    Actions(Demo& demo, std::uint64_t seed) : demo(demo), rng(seed) {}

    void one(std::ostringstream& what)
    {
        const unsigned roll = pick(6);
        const PanelControls& c = demo.controls;
        if (roll == 0) {
            const bool two_d = pick(2) == 0;
            demo.click_panel(two_d ? c.radio_2d : c.radio_3d);
            what << (two_d ? " 2D" : " 3D");
        } else if (roll == 1 && speed > 1) {
            demo.click_panel(c.speed_down);
            --speed;
            what << " down";
        } else if (roll <= 2) {
            demo.click_panel(c.speed_up);
            speed = std::min(speed + 1, SPEED_MAX);
            what << " up";
        } else if (roll == 3) {
            // Left being edited at times: the next click ends the edit.
            speed = 1 + static_cast<int>(pick(SPEED_MAX));
            const bool enter = pick(2) == 0;
            demo.type_speed(std::to_string(speed) + (enter ? "\n" : ""));
            what << " type " << speed << (enter ? "+Enter" : "");
        } else if (roll == 4) {
            static const unsigned long keys[] = {XK_r,    XK_Left,    XK_Right,    XK_Up,
                                                 XK_Down, XK_Page_Up, XK_Page_Down};
            const unsigned long k = keys[pick(std::size(keys))];
            demo.tap_main(k);
            what << " key " << XKeysymToString(k);
        } else {
            const bool panel = pick(2) == 0;
            const int px = static_cast<int>(pick(200));
            const int py = static_cast<int>(pick(200));
            demo.x.move_pointer(panel ? demo.panel_window : demo.main_window, px, py);
            what << " move " << (panel ? "panel" : "main") << " (" << px << "," << py << ")";
        }
    }

    unsigned pick(std::size_t n) { return static_cast<unsigned>(rng() % n); }
    int speed = 5;

  private:
    Demo& demo;
    std::mt19937_64 rng;
};

// Time from now until the picture has changed twice in a row (a due frame
// may still be drawn after a stop; a running teapot changes at every tick),
// or `deadline` and a millisecond when it has not.
std::chrono::milliseconds until_moving(Demo& demo, std::chrono::milliseconds deadline)
{
    const auto start = clock_type::now();
    Image last = demo.picture();
    int changes = 0;
    auto first_change = start;
    wait_until(
        [&] {
            Image now = demo.picture();
            if (now != last) {
                first_change = changes == 0 ? clock_type::now() : first_change;
                ++changes;
                last = std::move(now);
            }
            return changes >= 2;
        },
        deadline);
    if (changes < 2) {
        return deadline + 1ms;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(first_change - start);
}

} // namespace

TEST(LateClick, TwoQuickStartStopClicksAfterRandomInputLeaveTheTeapotMoving)
{
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(demo.wait_for_panel());
    demo.type_speed("5\n");
    ASSERT_TRUE(demo.press_r_twice());
    ASSERT_TRUE(demo.keeps_moving()) << "the teapot does not move at the start";

    std::vector<long> took; // ms from the second click to the first change
    for (const std::uint64_t seed : SEEDS) {
        Actions actions(demo, seed);
        for (int pair = 0; pair < PAIRS_PER_SEED; ++pair) {
            std::ostringstream what;
            const unsigned n = actions.pick(MOST_ACTIONS + 1);
            for (unsigned i = 0; i < n; ++i) {
                actions.one(what);
            }
            const Box& b = demo.controls.start_stop;
            demo.x.click(demo.panel_window, centre_x(b), centre_y(b));
            demo.x.click(demo.panel_window, centre_x(b), centre_y(b));
            const auto ms = until_moving(demo, TAKES_EFFECT_DEADLINE);
            took.push_back(ms.count());
            if (ms > TAKES_EFFECT_DEADLINE) {
                // Late or lost: which one tells where to look.
                const auto later = until_moving(demo, CHANGE_DEADLINE);
                ADD_FAILURE() << "seed " << seed << " pair " << pair << ": still stopped "
                              << TAKES_EFFECT_DEADLINE.count() << " ms after the clicks"
                              << (later <= CHANGE_DEADLINE
                                      ? ", moving " + std::to_string(later.count()) + " ms later"
                                      : ", and 10 s later")
                              << "; the actions before:" << what.str();
                ASSERT_LE(later, CHANGE_DEADLINE) << "a click was lost";
            }
            ASSERT_TRUE(demo.process.running()) << "seed " << seed << " pair " << pair;
        }
        // Two lost clicks would look like two taken ones: single clicks must
        // still stop and start it.
        demo.click_panel(demo.controls.start_stop);
        ASSERT_TRUE(demo.wait_until_still()) << "seed " << seed << ": Start / Stop did not stop it";
        demo.click_panel(demo.controls.start_stop);
        ASSERT_TRUE(demo.keeps_moving()) << "seed " << seed << ": Start / Stop did not start it again";
    }
    std::sort(took.begin(), took.end());
    const auto at = [&](double q) { return took[static_cast<std::size_t>(q * (took.size() - 1))]; };
    std::cout << took.size() << " double clicks; moving again after (ms) median " << at(0.5) << ", 90% "
              << at(0.9) << ", 99% " << at(0.99) << ", most " << took.back() << "\n";
    RecordProperty("most_ms", std::to_string(took.back()));
    demo.tap_main(XK_Escape);
    const auto status = demo.process.wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << "Esc did not end the program";
    EXPECT_EQ(exit_code(*status), 0);
}
