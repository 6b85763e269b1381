// Randomised input straight into the program's handlers after its real
// start-up: keys, special keys, mouse, reshapes, timer ticks, panel values and
// control ids, checking the scene's invariants after every event. Seeded;
// DEMO_FUZZ_SEED replays a failure, DEMO_FUZZ_EVENTS changes the length.
#include "animation.h"
#include "controls.h"
#include "gl_readback.h"
#include "program.h"
#include "scene.h"

#include <GL/glui.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t DEFAULT_SEED = 20240522;
constexpr long DEFAULT_EVENTS = 100'000;
constexpr long FRAME_EVERY = 100; // events between two drawn and checked frames
constexpr long PUMP_EVERY = 1000; // events between two passes of GLUT's loop
constexpr long EPISODE = 500;     // events with the same favourite special key
// Every direct timer() call arms one more GLUT timer that re-arms itself for
// good, and each pass of the loop fires all that are due. Past this many the
// loop is no longer pumped, so the run stays fast.
constexpr long MAX_TIMERS_FOR_PUMPING = 2000;

std::uint64_t env_number(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::stoull(text, nullptr, 0) : fallback;
}

enum class Kind { KEY, SPECIAL, MOUSE, RESHAPE, TIMER, VIEW_RADIO, SPEED_SPINNER, CONTROL, FRAME, PUMP };

struct Event {
    Kind kind;
    int a = 0, b = 0, c = 0, d = 0;
};

std::ostream& operator<<(std::ostream& os, const Event& e)
{
    switch (e.kind) {
    case Kind::KEY:
        return os << "keyboard(" << e.a << ", " << e.b << ", " << e.c << ")";
    case Kind::SPECIAL:
        return os << "special_key(" << e.a << ", " << e.b << ", " << e.c << ")";
    case Kind::MOUSE:
        return os << "mouse(" << e.a << ", " << e.b << ", " << e.c << ", " << e.d << ")";
    case Kind::RESHAPE:
        return os << "reshape(" << e.a << ", " << e.b << ")";
    case Kind::TIMER:
        return os << "timer(0)";
    case Kind::VIEW_RADIO:
        return os << "view_radio->set_int_val(" << e.a << ")";
    case Kind::SPEED_SPINNER:
        return os << "speed_spinner->set_int_val(" << e.a << ")";
    case Kind::CONTROL:
        return os << "control_cb(" << e.a << ")";
    case Kind::FRAME:
        return os << "display()";
    case Kind::PUMP:
        return os << "glutMainLoopEvent()";
    }
    return os;
}

// Random inputs that favour the values where code tends to break: bounds,
// zero, one off either side, the int extremes.
class Inputs {
  public:
    explicit Inputs(std::uint64_t seed) : rng(seed) {}

    int any_int()
    {
        static constexpr std::array<int, 16> EDGES = {
            INT_MIN, INT_MIN + 1, -100000, -11, -1, 0, 1, 2, 3, 5, 9, 10, 11, 100000, INT_MAX - 1, INT_MAX};
        switch (pick(4)) {
        case 0:
            return EDGES[pick(EDGES.size())];
        case 1:
            return static_cast<int>(pick(41)) - 20;
        default:
            return static_cast<int>(static_cast<std::uint32_t>(rng()));
        }
    }

    int key_byte()
    {
        for (;;) {
            const int key = static_cast<int>(pick(256));
            if (key != 27 && key != 'Q' && key != 'q') { // the quit keys end the process
                return key;
            }
        }
    }

    // Every so often one of the six keys becomes the favourite for a while,
    // so that long runs of it drive the camera into its bounds.
    void new_episode() { favourite = static_cast<int>(pick(7)) - 1; }

    int special_code()
    {
        if (pick(2) == 0) {
            return any_int();
        }
        if (favourite >= 0 && pick(2) == 0) {
            return GLUT_KEY_LEFT + favourite;
        }
        return GLUT_KEY_LEFT + static_cast<int>(pick(6));
    }

    int window_size()
    {
        static constexpr std::array<int, 5> EDGES = {0, 1, 2, 640, 16384};
        return pick(3) == 0 ? EDGES[pick(EDGES.size())] : static_cast<int>(pick(16385));
    }

    int control_id()
    {
        for (;;) {
            const int id = pick(2) == 0 ? static_cast<int>(pick(5)) - 1 : any_int();
            if (id != ID_EXIT) { // Exit ends the process
                return id;
            }
        }
    }

    Event next()
    {
        // Weights out of 100: mostly keys and special keys, as a user gives.
        const unsigned roll = pick(100);
        if (roll < 25) {
            return {Kind::KEY, key_byte(), any_int(), any_int()};
        }
        if (roll < 50) {
            return {Kind::SPECIAL, special_code(), any_int(), any_int()};
        }
        if (roll < 60) {
            const int button = pick(2) == 0 ? static_cast<int>(pick(8)) : any_int();
            const int state = pick(2) == 0 ? static_cast<int>(pick(2)) : any_int();
            return {Kind::MOUSE, button, state, any_int(), any_int()};
        }
        if (roll < 65) {
            return {Kind::RESHAPE, window_size(), window_size()};
        }
        if (roll < 72) {
            return {Kind::TIMER};
        }
        if (roll < 80) {
            return {Kind::VIEW_RADIO, pick(2) == 0 ? static_cast<int>(pick(4)) - 1 : any_int()};
        }
        if (roll < 90) {
            return {Kind::SPEED_SPINNER, any_int()};
        }
        return {Kind::CONTROL, control_id()};
    }

  private:
    unsigned pick(std::size_t n) { return static_cast<unsigned>(rng() % n); }
    std::mt19937_64 rng;
    int favourite = -1; // offset from GLUT_KEY_LEFT, or -1 for none
};

void apply(const Event& e)
{
    switch (e.kind) {
    case Kind::KEY:
        glutSetWindow(main_window); // GLUT calls the main window's handlers with it current
        keyboard(static_cast<unsigned char>(e.a), e.b, e.c);
        break;
    case Kind::SPECIAL:
        glutSetWindow(main_window);
        special_key(e.a, e.b, e.c);
        break;
    case Kind::MOUSE:
        glutSetWindow(main_window);
        mouse(e.a, e.b, e.c, e.d);
        break;
    case Kind::RESHAPE:
        glutSetWindow(main_window);
        reshape(e.a, e.b);
        break;
    case Kind::TIMER:
        timer(0);
        break;
    case Kind::VIEW_RADIO:
        view_radio->set_int_val(e.a);
        break;
    case Kind::SPEED_SPINNER:
        speed_spinner->set_int_val(e.a);
        break;
    case Kind::CONTROL:
        control_cb(e.a);
        break;
    case Kind::FRAME:
        draw_frame();
        break;
    case Kind::PUMP:
        pump_events();
        break;
    }
}

// What no sequence of user input may break.
testing::AssertionResult scene_invariants()
{
    std::ostringstream broken;
    if (running != 0 && running != 1) {
        broken << " running = " << running << ";";
    }
    if (view_mode != 0 && view_mode != 1) {
        broken << " view_mode = " << view_mode << ";";
    }
    if (speed < SPEED_MIN || speed > SPEED_MAX) {
        broken << " speed = " << speed << ";";
    }
    if (!(distance >= 2.0)) {
        broken << " distance = " << distance << ";";
    }
    // Up and Down test the bound before stepping, so one step past it is fine.
    if (!(std::fabs(elevation) <= ELEVATION_LIMIT + ANGLE_STEP + 1e-12)) {
        broken << " elevation = " << elevation << ";";
    }
    if (!(teapot_x >= -5.0 && teapot_x <= 5.0)) {
        broken << " teapot_x = " << teapot_x << ";";
    }
    if (teapot_y != 5.0 || teapot_z != 0.0) {
        broken << " teapot at y = " << teapot_y << ", z = " << teapot_z << ";";
    }
    if (!std::isfinite(phase) || !std::isfinite(azimuth)) {
        broken << " phase = " << phase << ", azimuth = " << azimuth << ";";
    }
    if (broken.str().empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << broken.str();
}

// After a frame: a usable camera and no GL error from anything since the
// last check.
testing::AssertionResult frame_invariants()
{
    GLdouble model[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(model[i])) {
            return testing::AssertionFailure() << " model-view[" << i << "] = " << model[i];
        }
    }
    auto gl = no_gl_error("since the last check");
    if (!gl) {
        return testing::AssertionFailure() << " " << gl.message();
    }
    return gl;
}

} // namespace

TEST(Fuzz, RandomInputKeepsTheSceneSound)
{
    const std::uint64_t seed = env_number("DEMO_FUZZ_SEED", DEFAULT_SEED);
    const long events = static_cast<long>(env_number("DEMO_FUZZ_EVENTS", DEFAULT_EVENTS));
    RecordProperty("seed", std::to_string(seed));
    start_program();
    draw_frame();
    take_gl_errors();

    Inputs inputs(seed);
    std::vector<Event> recent; // the last few events, for the failure report
    long timers_armed = 1;     // start-up's own
    for (long i = 0; i < events; ++i) {
        if (i % EPISODE == 0) {
            inputs.new_episode();
        }
        Event e = inputs.next();
        if (i % FRAME_EVERY == FRAME_EVERY - 1) {
            e = {Kind::FRAME};
        } else if (i % PUMP_EVERY == PUMP_EVERY / 2 && timers_armed <= MAX_TIMERS_FOR_PUMPING) {
            e = {Kind::PUMP};
        }
        timers_armed += e.kind == Kind::TIMER;
        if (recent.size() == 8) {
            recent.erase(recent.begin());
        }
        recent.push_back(e);

        apply(e);
        testing::AssertionResult ok = scene_invariants();
        if (ok && (e.kind == Kind::FRAME || e.kind == Kind::PUMP)) {
            glutSetWindow(main_window);
            ok = frame_invariants();
        }
        if (!ok) {
            std::ostringstream trail;
            for (const Event& r : recent) {
                trail << "\n    " << r;
            }
            FAIL() << "after event " << i << " of seed " << seed << ":" << ok.message()
                   << "\n  last events:" << trail.str() << "\n  replay with DEMO_FUZZ_SEED=" << seed;
        }
    }
}
