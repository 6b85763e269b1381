// The animation timer, called directly for exact sequences and left to
// GLUT's timer queue where the re-arming itself is the point; redraws are
// seen in the main window's pixels, the display handler stays the program's.
#include "animation.h"
#include "camera.h"
#include "controls.h"
#include "picture.h"
#include "probe.h"
#include "program.h"
#include "redraw.h"
#include "scene.h"
#include "wait.h"

#include <GL/glui.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class Timer : public testing::Test {
  protected:
    void SetUp() override
    {
        start_program();
        reset_scene();
    }
    void TearDown() override { reset_scene(); }
};

// One step of the phase, in the timer's own order of operations.
double next_phase(double phase_before, int speed_degrees)
{
    return (speed_degrees * PI_APPROX) / 180 + phase_before;
}

// Waits for a tick of GLUT's own timer queue while the animation is stopped:
// such a tick does nothing visible but make the main window current, so
// another window is made current first and the wait is for the switch back.
bool wait_for_stopped_tick()
{
    glutSetWindow(other_window());
    return wait_until([] { return glutGetWindow() == main_window; }, 2s, pump_events);
}

} // namespace

struct TickCase {
    int speed;
    int ticks;
};

void PrintTo(const TickCase& c, std::ostream* os)
{
    *os << c.ticks << " ticks at speed " << c.speed;
}

class TimerSequence : public Timer, public testing::WithParamInterface<TickCase> {};

// Each running tick first puts the teapot at 5 cos(phase), then advances the
// phase by speed degrees; the phase is never wrapped.
TEST_P(TimerSequence, TeapotFollowsCosineOfPhaseBeforeTheStep)
{
    const TickCase c = GetParam();
    speed_spinner->set_int_val(c.speed);
    running = 1;
    double expected_phase = 0.0;
    for (int tick = 1; tick <= c.ticks; ++tick) {
        timer(0);
        const double expected_x = std::cos(expected_phase) * 5.0;
        expected_phase = next_phase(expected_phase, c.speed);
        if (teapot_x != expected_x || phase != expected_phase) {
            ADD_FAILURE() << "tick " << tick << ": teapot_x " << teapot_x << " expected " << expected_x
                          << ", phase " << phase << " expected " << expected_phase;
            break;
        }
        ASSERT_LE(std::fabs(teapot_x), 5.0);
        // Repeated addition stays within rounding of the product.
        ASSERT_NEAR(phase, tick * (c.speed * PI_APPROX / 180), 1e-13 * tick * (c.speed + 1));
    }
    EXPECT_EQ(teapot_y, 5.0);
    EXPECT_EQ(teapot_z, 0.0);
    if (c.speed > 0) {
        EXPECT_GT(phase, 2 * PI_APPROX) << "the phase grows past a full turn";
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, TimerSequence,
                         testing::Values(TickCase{0, 50}, TickCase{1, 800}, TickCase{5, 400},
                                         TickCase{7, 400}, TickCase{10, 400}),
                         [](const testing::TestParamInfo<TickCase>& info) {
                             return "Speed" + std::to_string(info.param.speed);
                         });

TEST_F(Timer, StartUpSpeedSwingsOnceIn72Ticks)
{
    running = 1;
    timer(0);
    EXPECT_EQ(teapot_x, 5.0) << "the first tick uses the phase from before its step";
    EXPECT_EQ(phase, 0.08726644444444444);
    for (int tick = 2; tick <= 37; ++tick) {
        timer(0);
    }
    // The 37th tick uses the phase of 36 steps, 180 degrees.
    EXPECT_NEAR(teapot_x, -5.0, 1e-9);
    for (int tick = 38; tick <= 72; ++tick) {
        timer(0);
    }
    EXPECT_NEAR(phase, 2 * PI_APPROX, 1e-12);
    timer(0);
    EXPECT_NEAR(teapot_x, 5.0, 1e-9) << "72 ticks make one full back-and-forth";
}

TEST_F(Timer, SpeedZeroStandsStillButRedraws)
{
    speed_spinner->set_int_val(0);
    phase = 1.0;
    ASSERT_TRUE(settle_main_window());
    // Right after a tick of the real timer the next one is 100 ms away, so
    // the redraw seen below is the one asked for by the call here.
    ASSERT_TRUE(wait_for_stopped_tick());
    running = 1;
    mark_main_window();
    timer(0);
    EXPECT_TRUE(redrawn_after_events());
    EXPECT_EQ(phase, 1.0);
    EXPECT_EQ(teapot_x, std::cos(1.0) * 5.0);
    const double x = teapot_x;
    for (int tick = 0; tick < 10; ++tick) {
        timer(0);
    }
    EXPECT_EQ(teapot_x, x);
    EXPECT_EQ(phase, 1.0);
    EXPECT_EQ(running, 1);
}

TEST_F(Timer, StoppedTickChangesNothingAndRedrawsNothing)
{
    phase = 0.7;
    teapot_x = -1.25;
    ASSERT_TRUE(settle_main_window());
    mark_main_window();
    for (int tick = 0; tick < 5; ++tick) {
        timer(0);
    }
    EXPECT_EQ(phase, 0.7);
    EXPECT_EQ(teapot_x, -1.25);
    EXPECT_EQ(running, 0);
    EXPECT_TRUE(still_marked_after_events());
}

// The redraw request of a tick goes to the main window even when the panel
// (or any other window) was current.
TEST_F(Timer, MakesTheMainWindowCurrentFirst)
{
    for (const int run : {0, 1}) {
        SCOPED_TRACE(run != 0 ? "running" : "stopped");
        running = run;
        glutSetWindow(other_window());
        timer(0);
        EXPECT_EQ(glutGetWindow(), main_window);
    }
    running = 0;
    ASSERT_TRUE(settle_main_window());
    ASSERT_TRUE(wait_for_stopped_tick());
    running = 1;
    mark_main_window();
    glutSetWindow(other_window());
    timer(0);
    EXPECT_TRUE(redrawn_after_events());
}

// The timer re-arms itself whether or not the animation runs: after ticks of
// GLUT's timer queue while stopped, a restart moves the teapot again by
// itself.
TEST_F(Timer, KeepsTickingWhileStopped)
{
    const double kept = phase;
    ASSERT_TRUE(wait_for_stopped_tick());
    ASSERT_TRUE(wait_for_stopped_tick()) << "no tick after a stopped tick";
    EXPECT_EQ(phase, kept);
    control_cb(ID_START_STOP);
    ASSERT_EQ(running, 1);
    EXPECT_TRUE(wait_until([&] { return phase != kept; }, 2s, pump_events))
        << "no tick moved the teapot within 2 s of Start";
    // Each due tick added one step; nothing else moved the phase.
    double expected = kept;
    while (expected < phase) {
        expected = next_phase(expected, speed);
    }
    EXPECT_EQ(phase, expected);
}

// A frame answering a running tick shows the teapot where that tick put it.
TEST_F(Timer, FrameAfterATickShowsTheNewPlace)
{
    ASSERT_TRUE(settle_main_window());
    phase = 36 * 0.08726644444444444; // half a swing: the tick puts the teapot at x = -5
    running = 1;
    mark_main_window();
    timer(0);
    ASSERT_NEAR(teapot_x, -5.0, 1e-6);
    running = 0;
    ASSERT_TRUE(redrawn_after_events());
    const GlMatrices cam = read_gl_matrices();
    const Image f = read_main_window();
    const Box box = teapot_box(cam);
    EXPECT_GT(count_inside(f, box, YELLOW), 1000);
    EXPECT_TRUE(probe_absent_outside(f, box, YELLOW));
}

// Stop and start again: the motion goes on from the kept phase.
TEST_F(Timer, ResumesFromTheKeptPhase)
{
    running = 1;
    for (int tick = 0; tick < 10; ++tick) {
        timer(0);
    }
    const double kept_phase = phase;
    const double kept_x = teapot_x;
    control_cb(ID_START_STOP);
    ASSERT_EQ(running, 0);
    for (int tick = 0; tick < 20; ++tick) {
        timer(0);
    }
    EXPECT_EQ(phase, kept_phase);
    EXPECT_EQ(teapot_x, kept_x);
    control_cb(ID_START_STOP);
    ASSERT_EQ(running, 1);
    timer(0);
    EXPECT_EQ(teapot_x, std::cos(kept_phase) * 5.0);
    EXPECT_EQ(phase, next_phase(kept_phase, 5));
}

TEST_F(Timer, SpeedChangeTakesEffectFromTheNextTick)
{
    running = 1;
    timer(0);
    timer(0);
    const double reached = phase;
    EXPECT_EQ(reached, next_phase(next_phase(0.0, 5), 5));
    speed_spinner->set_int_val(SPEED_MAX);
    EXPECT_EQ(phase, reached) << "the phase already reached stays";
    timer(0);
    EXPECT_EQ(teapot_x, std::cos(reached) * 5.0);
    EXPECT_EQ(phase, next_phase(reached, SPEED_MAX));
    speed_spinner->set_int_val(1);
    const double before = phase;
    timer(0);
    EXPECT_EQ(phase, next_phase(before, 1));
}

// Start / Stop pressed twice between two ticks: each tick only looks at the
// flag as it is then, so the motion goes on without a pause.
TEST_F(Timer, StartStopTwiceBetweenTicksKeepsMoving)
{
    running = 1;
    timer(0);
    const double before = phase;
    control_cb(ID_START_STOP);
    control_cb(ID_START_STOP);
    EXPECT_EQ(running, 1);
    timer(0);
    EXPECT_EQ(phase, next_phase(before, 5));
}
