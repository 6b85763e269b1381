// A very long life of the animation: a hundred million timer steps at the
// top speed (about four months of 100 ms ticks) keep the teapot on its path
// and the phase growing, since the phase is never reduced to one turn.
#include "animation.h"
#include "controls.h"
#include "program.h"
#include "scene.h"

#include <GL/glui.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The sanitizer build checks every floating-point operation, so it takes a
// tenth of the steps; DEMO_LONGLIFE_TICKS sets the count for either build.
#if defined(__SANITIZE_ADDRESS__)
constexpr long long DEFAULT_TICKS = 10'000'000;
#else
constexpr long long DEFAULT_TICKS = 100'000'000;
#endif

long long tick_count()
{
    const char* text = std::getenv("DEMO_LONGLIFE_TICKS");
    return text != nullptr ? std::stoll(text) : DEFAULT_TICKS;
}

} // namespace

TEST(LongLife, TeapotStaysOnItsPathAndPhaseKeepsGrowingAtTopSpeed)
{
    const long long ticks = tick_count();
    RecordProperty("ticks", std::to_string(ticks));
    speed = SPEED_MAX;
    phase = 0.0;
    const double step = (SPEED_MAX * PI_APPROX) / 180;

    // Counted rather than asserted, so the loop stays tight and one run
    // tells how often and from when it went wrong.
    long long off_path = 0;
    long long first_off_path = -1;
    long long stalled = 0;
    long long first_stalled = -1;
    double previous = phase;
    for (long long i = 0; i < ticks; ++i) {
        advance_animation();
        if (!(teapot_x >= -5.0 && teapot_x <= 5.0) && off_path++ == 0) {
            first_off_path = i;
        }
        if (!(phase > previous) && stalled++ == 0) {
            first_stalled = i;
        }
        previous = phase;
    }
    EXPECT_EQ(off_path, 0) << "teapot_x left [-5, 5], first at tick " << first_off_path;
    EXPECT_EQ(stalled, 0) << "the phase stopped growing, first at tick " << first_stalled;
    // Rounding of each addition stays far below one step.
    EXPECT_NEAR(phase, static_cast<double>(ticks) * step, static_cast<double>(ticks) * step * 1e-6);
    EXPECT_TRUE(std::isfinite(teapot_x));
}

// The long run above exercises the tick's arithmetic alone; this ties it to
// the real timer callback, which must move the teapot in exactly the same way.
TEST(LongLife, TimerTickMovesTheTeapotAsAdvanceAnimationDoes)
{
    start_program();
    speed_spinner->set_int_val(SPEED_MAX);
    running = 1;
    phase = 1e7; // far along a long life
    const double start = phase;

    timer(0);
    const double timer_x = teapot_x;
    const double timer_phase = phase;

    phase = start;
    advance_animation();
    EXPECT_EQ(timer_x, teapot_x);
    EXPECT_EQ(timer_phase, phase);
    EXPECT_EQ(teapot_x, std::cos(start) * 5.0);
    EXPECT_EQ(phase, (SPEED_MAX * PI_APPROX) / 180 + start);
}
