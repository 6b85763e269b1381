// A very long life of the animation at the top speed, through the timer
// itself: since the phase is never reduced to one turn, a tick must still
// keep the teapot on its path and step the phase after a hundred million
// ticks (about four months of 100 ms ticks) and after ten years of them.
// GLUT keeps every re-armed tick in a sorted list, so the life is not run
// tick by tick from the start: each age begins at the phase it reaches.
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

// Ticks checked at each age; DEMO_LONGLIFE_TICKS sets another count.
constexpr long long DEFAULT_TICKS = 10'000;

long long tick_count()
{
    const char* text = std::getenv("DEMO_LONGLIFE_TICKS");
    return text != nullptr ? std::stoll(text) : DEFAULT_TICKS;
}

struct Age {
    const char* name;
    double ticks_before; // running ticks at the top speed already behind it
};

void PrintTo(const Age& a, std::ostream* os)
{
    *os << a.name;
}

const Age AGES[] = {
    {"FirstTicks", 0},
    {"FourMonths", 1e8},
    {"TenYears", 10 * 365.25 * 24 * 3600 * 10},
};

class LongLife : public testing::TestWithParam<Age> {};

} // namespace

TEST_P(LongLife, TeapotStaysOnItsPathAndPhaseKeepsGrowingAtTopSpeed)
{
    const long long ticks = tick_count();
    RecordProperty("ticks", std::to_string(ticks));
    start_program();
    reset_scene();
    speed_spinner->set_int_val(SPEED_MAX);
    const double step = (SPEED_MAX * PI_APPROX) / 180;
    phase = GetParam().ticks_before * step;
    running = 1;

    // Counted rather than asserted, so the loop stays tight and one run
    // tells how often and from when it went wrong.
    long long off_path = 0;
    long long first_off_path = -1;
    long long short_step = 0;
    long long first_short_step = -1;
    const double start = phase;
    for (long long i = 0; i < ticks; ++i) {
        const double previous = phase;
        timer(0);
        if (!(teapot_x >= -5.0 && teapot_x <= 5.0) && off_path++ == 0) {
            first_off_path = i;
        }
        // Rounding of one addition stays far below a step.
        if (!(std::fabs(phase - previous - step) < step * 1e-6) && short_step++ == 0) {
            first_short_step = i;
        }
    }
    running = 0;
    EXPECT_EQ(off_path, 0) << "teapot_x left [-5, 5], first at tick " << first_off_path;
    EXPECT_EQ(short_step, 0) << "the phase did not take a full step, first at tick " << first_short_step;
    EXPECT_NEAR(phase - start, static_cast<double>(ticks) * step, static_cast<double>(ticks) * step * 1e-6);
    EXPECT_TRUE(std::isfinite(teapot_x));
}

INSTANTIATE_TEST_SUITE_P(Ages, LongLife, testing::ValuesIn(AGES),
                         [](const auto& info) { return std::string(info.param.name); });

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

    EXPECT_EQ(timer_x, std::cos(start) * 5.0);
    EXPECT_EQ(timer_phase, (SPEED_MAX * PI_APPROX) / 180 + start);
}
