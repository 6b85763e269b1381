// A very long life of the animation: after a hundred million timer steps at
// the top speed (about four months of 100 ms ticks) the real timer still
// moves the teapot by its rule and still grows the phase by a whole step.
#include "animation.h"
#include "controls.h"
#include "program.h"
#include "scene.h"

#include <GL/glui.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// Each timer() call arms one more GLUT timer that never fires here, so the
// ticks driven through the program are few; the long life before them is
// the test's own sum.
constexpr int DRIVEN_TICKS = 720; // twenty full swings at the top speed

long long tick_count()
{
    const char* text = std::getenv("DEMO_LONGLIFE_TICKS");
    return text != nullptr ? std::stoll(text) : DEFAULT_TICKS;
}

// The motion rule, written from the program's description rather than from
// its code: 5 cos(phase) with the phase before the step, then the phase
// gains `speed` degrees, converted with 3.141592 and never reduced.
constexpr double SWING = 5.0;
double step_radians(int speed_degrees)
{
    return (speed_degrees * 3.141592) / 180;
}

} // namespace

// The phase a long life reaches, summed tick by tick as the program sums it,
// is handed to the real timer; every further tick must still follow the rule
// exactly. Faults that only start far along show here and nowhere shorter:
// a phase reduced or reset once it is large, a step lost to the rounding of a
// large phase, a position taken from anything but the phase.
TEST(LongLife, TicksFarAlongFollowTheMotionRuleAndSwingFullWidth)
{
    const long long ticks = tick_count();
    RecordProperty("ticks", std::to_string(ticks));
    const double step = step_radians(SPEED_MAX);
    double far_along = 0.0;
    for (long long i = 0; i < ticks; ++i) {
        far_along = step + far_along;
    }
    // Rounding of each addition stays far below one step over the whole life.
    ASSERT_NEAR(far_along, static_cast<double>(ticks) * step, static_cast<double>(ticks) * step * 1e-6);

    start_program();
    speed_spinner->set_int_val(SPEED_MAX);
    running = 1;
    phase = far_along;

    // Counted rather than asserted, so one run tells how often and from
    // which tick it went wrong.
    int wrong = 0;
    int first_wrong = -1;
    double lowest = SWING;
    double highest = -SWING;
    for (int i = 0; i < DRIVEN_TICKS; ++i) {
        const double before = phase;
        timer(0);
        const bool moved_by_rule = teapot_x == std::cos(before) * SWING && phase == step + before;
        if (!(moved_by_rule && phase > before) && wrong++ == 0) {
            first_wrong = i;
            ADD_FAILURE() << "tick " << i << " from phase " << before << ": teapot_x " << teapot_x
                          << " expected " << std::cos(before) * SWING << ", phase " << phase << " expected "
                          << step + before;
        }
        lowest = std::min(lowest, teapot_x);
        highest = std::max(highest, teapot_x);
    }
    EXPECT_EQ(wrong, 0) << "ticks off the motion rule, first at tick " << first_wrong;
    // Steps of SPEED_MAX degrees visit both ends of the swing within half a step.
    const double within = std::cos(SPEED_MAX / 2.0 * M_PI / 180);
    EXPECT_GT(highest, SWING * within - 1e-9) << "the teapot no longer reaches x = +5";
    EXPECT_LT(lowest, -SWING * within + 1e-9) << "the teapot no longer reaches x = -5";
    EXPECT_GE(lowest, -SWING);
    EXPECT_LE(highest, SWING);
    running = 0;
}
