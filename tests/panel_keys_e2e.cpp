// The panel of the built program against hostile keyboards and lost
// releases: edits with undo and redo, keys whose release comes as another
// character or goes to another window, auto-repeat, and a click on the
// panel's background. Every case, and every sequence of the seeded fuzz,
// ends with the same proof: once all keys are up, Start / Stop toggles the
// animation and a typed digit sets the speed.
#include "demo.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Target { START, RADIO_2D, RADIO_3D, FIELD, DOWN, UP, EXIT, BACKGROUND };

enum class Op {
    DOWN,          // key down
    UP,            // key up
    TAP,           // key down and up
    TYPE,          // characters typed with their keys
    CLICK,         // left click on a target, the pointer staying there
    PRESS,         // the pointer to a target, the left button down
    RELEASE,       // the left button up, wherever the pointer is
    HOVER,         // the pointer to a target
    POINTER_OUT,   // the pointer over the main window
    FOCUS_MAIN,    // the keyboard focus to the main window
    FOCUS_PANEL,   // the keyboard focus back to the panel
    UNMAP,         // the panel unmapped, as a window manager iconifies it
    MAP,           // and mapped again
    STOPS,         // check: the animation stops (one Start / Stop toggle)
    STAYS_STOPPED, // check: with the key held, it stays stopped (no auto-repeat toggles)
    SETTLE,        // the Speed field unchanged for a second, kept as the field's last picture
    FIELD_STAYS,   // check: the Speed field settles on its last picture
    FIELD_CHANGES, // check: the Speed field shows something else than its last picture
    FIELD_RUNS,    // check: the field changes again and again (a repeating key)
    TAB_TO,        // Tabs from no focus on to a target, as many as the panel's focus stops say
};

struct Step {
    Op op;
    unsigned long key = 0;
    Target target = Target::START;
    std::string text;
};

Step down(unsigned long k)
{
    return {Op::DOWN, k, Target::START, {}};
}
Step up(unsigned long k)
{
    return {Op::UP, k, Target::START, {}};
}
Step tap(unsigned long k)
{
    return {Op::TAP, k, Target::START, {}};
}
Step type(const std::string& t)
{
    return {Op::TYPE, 0, Target::START, t};
}
Step on(Op op, Target t)
{
    return {op, 0, t, {}};
}
Step just(Op op)
{
    return {op, 0, Target::START, {}};
}

std::ostream& operator<<(std::ostream& os, const Step& s)
{
    static const char* const OPS[] = {
        "down",          "up",          "tap",         "type",          "click",      "press", "release",
        "hover",         "pointer-out", "focus-main",  "focus-panel",   "unmap",      "map",   "stops",
        "stays-stopped", "settle",      "field-stays", "field-changes", "field-runs", "tab-to"};
    static const char* const TARGETS[] = {"start", "2d", "3d", "field", "down", "up", "exit", "background"};
    os << OPS[static_cast<int>(s.op)];
    switch (s.op) {
    case Op::DOWN:
    case Op::UP:
    case Op::TAP:
        return os << " " << XKeysymToString(s.key);
    case Op::TYPE:
        return os << " \"" << s.text << "\"";
    case Op::CLICK:
    case Op::PRESS:
    case Op::HOVER:
    case Op::TAB_TO:
        return os << " " << TARGETS[static_cast<int>(s.target)];
    default:
        return os;
    }
}

// Every key the cases and the fuzz may leave down.
const unsigned long KEYS_USED[] = {
    XK_Control_L, XK_Shift_L, XK_space, XK_BackSpace, XK_Delete, XK_Return, XK_Tab,         XK_Escape,
    XK_Home,      XK_End,     XK_Left,  XK_Right,     XK_Up,     XK_Down,   XK_bracketleft, XK_minus,
    XK_a,         XK_b,       XK_c,     XK_m,         XK_v,      XK_x,      XK_y,           XK_z,
    XK_0,         XK_1,       XK_3,     XK_5,         XK_7,      XK_9};

constexpr auto FIELD_STILL_FOR = 1000ms; // longer than the arrows' repeat delay
constexpr auto HELD_FOR = 1500ms;        // X's auto-repeat starts after 660 ms, then 25 a second
constexpr int REPEATED_CHANGES = 5;      // a held BackSpace deletes at least this many characters

// The built program, its panel and the input sent to both.
class Driver {
  public:
    testing::AssertionResult start()
    {
        demo = std::make_unique<Demo>();
        auto shown = demo->wait_until_shown();
        if (!shown) {
            return shown;
        }
        auto panel = demo->wait_for_panel();
        if (!panel) {
            return panel;
        }
        // The fuzz may end the program by its own Exit, after which requests
        // about its windows fail; Xlib's default handler would end the test.
        XSetErrorHandler(ignore_x_error);
        XAutoRepeatOn(x().display()); // the cases need X's auto-repeat, which is its default
        XFlush(x().display());
        focus_panel();
        return testing::AssertionSuccess();
    }

    XConnection& x() { return demo->x; }

    Box box(Target t) const
    {
        const PanelControls& c = demo->controls;
        switch (t) {
        case Target::START:
            return c.start_stop;
        case Target::RADIO_2D:
            return c.radio_2d;
        case Target::RADIO_3D:
            return c.radio_3d;
        case Target::FIELD:
            return c.speed_field;
        case Target::DOWN:
            return c.speed_down;
        case Target::UP:
            return c.speed_up;
        case Target::EXIT:
            return c.exit;
        case Target::BACKGROUND:
            break;
        }
        return {1, 1, 1, 1}; // inside the panel's margin
    }

    // The target's place among the panel's focus stops; -1 for a part of
    // one (the spinner's arrows) or none.
    int stop_of(Target t) const
    {
        const PanelControls::Stops& at = demo->controls.stops;
        switch (t) {
        case Target::START:
            return at.start_stop;
        case Target::RADIO_2D:
            return at.radio_2d;
        case Target::RADIO_3D:
            return at.radio_3d;
        case Target::FIELD:
            return at.speed;
        case Target::EXIT:
            return at.exit;
        default:
            return -1;
        }
    }

    void point_at(Target t)
    {
        const Box b = box(t);
        x().move_pointer(demo->panel_window, centre_x(b), centre_y(b));
    }

    void focus_panel()
    {
        x().focus(demo->panel_window);
        x().move_pointer(demo->panel_window, 1, 1);
    }

    std::vector<Rgb> field_pixels()
    {
        const Image p = demo->panel_picture();
        const Box& f = demo->controls.speed_field;
        std::vector<Rgb> out;
        for (int py = f.top; py <= f.bottom; ++py) {
            for (int px = f.left; px <= f.right; ++px) {
                out.push_back(p.at(px, py));
            }
        }
        return out;
    }

    // Waits until the field has shown the same for FIELD_STILL_FOR.
    bool settled(std::vector<Rgb>* last)
    {
        *last = field_pixels();
        auto since = std::chrono::steady_clock::now();
        return wait_until(
            [&] {
                auto now = field_pixels();
                if (now != *last) {
                    *last = std::move(now);
                    since = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - since >= FIELD_STILL_FOR;
            },
            CHANGE_DEADLINE);
    }

    testing::AssertionResult field_changes(const std::vector<Rgb>& from)
    {
        if (wait_until([&] { return field_pixels() != from; }, CHANGE_DEADLINE)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "the Speed field never changed";
    }

    testing::AssertionResult run(const Step& s)
    {
        Display* dpy = x().display();
        switch (s.op) {
        case Op::DOWN:
            x().key(s.key, true);
            break;
        case Op::UP:
            x().key(s.key, false);
            break;
        case Op::TAP:
            x().tap(s.key);
            break;
        case Op::TYPE:
            for (char c : s.text) {
                x().tap(c == '\n' ? XK_Return : static_cast<unsigned long>(static_cast<unsigned char>(c)));
            }
            break;
        case Op::CLICK:
            point_at(s.target);
            x().button(1, true);
            x().button(1, false);
            break;
        case Op::PRESS:
            point_at(s.target);
            x().button(1, true);
            break;
        case Op::RELEASE:
            x().button(1, false);
            break;
        case Op::HOVER:
            point_at(s.target);
            break;
        case Op::POINTER_OUT:
            x().move_pointer(demo->main_window, 320, 240);
            break;
        case Op::FOCUS_MAIN:
            x().focus(demo->main_window);
            break;
        case Op::FOCUS_PANEL:
            x().focus(demo->panel_window);
            break;
        case Op::UNMAP:
            XUnmapWindow(dpy, demo->panel_window);
            XSync(dpy, False);
            if (!wait_until([&] { return !x().is_viewable(demo->panel_window); }, CHANGE_DEADLINE)) {
                return testing::AssertionFailure() << "the panel stayed mapped";
            }
            break;
        case Op::MAP:
            XMapWindow(dpy, demo->panel_window);
            XSync(dpy, False);
            if (!wait_until([&] { return x().is_viewable(demo->panel_window); }, CHANGE_DEADLINE)) {
                return testing::AssertionFailure() << "the panel was not mapped again";
            }
            break;
        case Op::STOPS:
            return demo->wait_until_still();
        case Op::STAYS_STOPPED: {
            Image still;
            auto stopped = demo->wait_until_still(&still);
            if (!stopped) {
                return stopped;
            }
            return demo->stays(still, HELD_FOR);
        }
        case Op::SETTLE:
            if (!settled(&field_before)) {
                return testing::AssertionFailure() << "the Speed field never settled";
            }
            break;
        case Op::FIELD_STAYS: {
            std::vector<Rgb> now;
            if (!settled(&now) || now != field_before) {
                return testing::AssertionFailure() << "the Speed field changed with nothing pressed";
            }
            break;
        }
        case Op::FIELD_CHANGES:
            return field_changes(field_before);
        case Op::FIELD_RUNS: {
            int changes = 0;
            auto last = field_pixels();
            wait_until(
                [&] {
                    auto now = field_pixels();
                    if (now != last) {
                        ++changes;
                        last = std::move(now);
                    }
                    return changes >= REPEATED_CHANGES;
                },
                CHANGE_DEADLINE);
            if (changes < REPEATED_CHANGES) {
                return testing::AssertionFailure()
                       << "the held key changed the field " << changes << " times, not again and again";
            }
            break;
        }
        case Op::TAB_TO: {
            const int stop = stop_of(s.target);
            if (stop < 0) {
                return testing::AssertionFailure() << "no focus stop of its own: " << s;
            }
            for (int i = 0; i <= stop; ++i) {
                x().tap(XK_Tab);
            }
            break;
        }
        }
        return testing::AssertionSuccess();
    }

    // Every key and button up, then the proof that the panel answers as it
    // did at the start: a click on Start / Stop toggles the animation, a
    // digit typed into Speed with Enter sets the speed.
    testing::AssertionResult panel_answers()
    {
        for (unsigned long k : KEYS_USED) {
            x().key(k, false);
        }
        x().button(1, false);
        if (!x().is_viewable(demo->panel_window)) {
            if (auto mapped = run(just(Op::MAP)); !mapped) {
                return mapped;
            }
        }
        focus_panel();
        if (!demo->process.running()) {
            return ended();
        }
        demo->type_speed("5\n");
        // Whether the animation runs: a stopped one stands still once the
        // redraws still owed to keys the program worked through late are
        // drawn (on a loaded machine a few of those looked like ticks); a
        // running one moves the teapot every tick.
        const bool was_running = !demo->wait_until_still(nullptr, STILL_INTERVAL, 3s);
        demo->click_panel(demo->controls.start_stop);
        auto toggled = was_running ? demo->wait_until_still() : demo->keeps_moving();
        if (!toggled) {
            return toggled << " after a click on Start / Stop with the animation "
                           << (was_running ? "running" : "stopped");
        }
        if (was_running) {
            demo->click_panel(demo->controls.start_stop);
            auto again = demo->keeps_moving();
            if (!again) {
                return again << " after the second click on Start / Stop";
            }
        }
        demo->type_speed("0\n");
        auto zero = demo->wait_until_still();
        if (!zero) {
            return zero << " after 0 and Enter typed into Speed";
        }
        demo->type_speed("5\n");
        auto five = demo->keeps_moving();
        if (!five) {
            return five << " after 5 and Enter typed into Speed";
        }
        return testing::AssertionSuccess();
    }

    testing::AssertionResult ended()
    {
        const auto status = demo->process.wait_exit(CHANGE_DEADLINE);
        return testing::AssertionFailure()
               << "the program ended, exit code " << (status ? exit_code(*status) : 999);
    }

    std::unique_ptr<Demo> demo;
    std::vector<Rgb> field_before; // the field's picture at the last SETTLE
};

std::string trail(const std::vector<Step>& steps)
{
    std::ostringstream os;
    for (const Step& s : steps) {
        os << "\n    " << s;
    }
    return os.str();
}

struct KeyCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class PanelKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(PanelKeys, PanelAnswersOnceAllKeysAreUp)
{
    Driver d;
    ASSERT_TRUE(d.start());
    const auto& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        auto ok = d.run(steps[i]);
        ASSERT_TRUE(ok) << "at step " << i << " (" << steps[i] << ") of" << trail(steps);
    }
    EXPECT_TRUE(d.panel_answers()) << "after" << trail(steps);
}

const Step TAB_TO_START = on(Op::TAB_TO, Target::START); // from no focus
const Step CTRL_DOWN = down(XK_Control_L);
const Step CTRL_UP = up(XK_Control_L);
const Step UNDO = tap(XK_z); // with Ctrl held
const Step REDO = tap(XK_y);

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelKeys,
    testing::Values(
        // Undo and redo after the panel rewrote the field's text.
        KeyCase{"undo_after_rejected_text",
                {on(Op::CLICK, Target::FIELD), type("abc\n"), on(Op::CLICK, Target::FIELD), CTRL_DOWN, UNDO,
                 REDO, CTRL_UP, tap(XK_Return)}},
        KeyCase{"undo_after_clamp",
                {on(Op::CLICK, Target::FIELD), type("7777\n"), on(Op::CLICK, Target::FIELD), CTRL_DOWN, UNDO,
                 REDO, UNDO, CTRL_UP, tap(XK_Return)}},
        KeyCase{"undo_after_arrow_step",
                {on(Op::CLICK, Target::FIELD), type("3 "), on(Op::CLICK, Target::UP),
                 on(Op::CLICK, Target::FIELD), CTRL_DOWN, UNDO, UNDO, CTRL_UP, type("7\n")}},
        KeyCase{"undo_after_set_by_typing_again",
                {on(Op::CLICK, Target::FIELD), type(" 8\n"), on(Op::CLICK, Target::FIELD), type("123\n"),
                 on(Op::CLICK, Target::FIELD), CTRL_DOWN, UNDO, UNDO, UNDO, REDO, REDO, CTRL_UP, tap(XK_End),
                 tap(XK_BackSpace), tap(XK_Return)}},
        // Releases that GLUT reports as another character.
        KeyCase{"space_released_under_ctrl",
                {TAB_TO_START, down(XK_space), CTRL_DOWN, up(XK_space), CTRL_UP}},
        KeyCase{"ctrl_m_with_ctrl_let_go_first", {TAB_TO_START, CTRL_DOWN, down(XK_m), CTRL_UP, up(XK_m)}},
        // A BackSpace left held would act at the next frame after its repeat
        // delay, here the one for Enter, which it then beats.
        KeyCase{"backspace_released_under_ctrl",
                {on(Op::CLICK, Target::FIELD), type("12"), down(XK_BackSpace), CTRL_DOWN, up(XK_BackSpace),
                 CTRL_UP, on(Op::CLICK, Target::FIELD), type("0"), just(Op::SETTLE), tap(XK_Return),
                 just(Op::STOPS)}},
        KeyCase{"ctrl_bracket_with_ctrl_let_go_first",
                {on(Op::CLICK, Target::FIELD), CTRL_DOWN, down(XK_bracketleft), CTRL_UP, up(XK_bracketleft)}},
        // The arrow beside the field, reached by keyboard, held by Space.
        KeyCase{"arrow_held_by_space_released_under_ctrl",
                {on(Op::TAB_TO, Target::FIELD), tap(XK_Escape), tap(XK_Right), down(XK_space), CTRL_DOWN,
                 up(XK_space), CTRL_UP}},
        // Releases that go to another window.
        KeyCase{"space_released_over_the_main_window",
                {TAB_TO_START, down(XK_space), just(Op::POINTER_OUT), just(Op::FOCUS_MAIN), up(XK_space),
                 just(Op::FOCUS_PANEL)}},
        KeyCase{"space_released_after_the_focus_left",
                {TAB_TO_START, down(XK_space), just(Op::FOCUS_MAIN), up(XK_space), just(Op::FOCUS_PANEL)}},
        KeyCase{"space_released_while_unmapped",
                {TAB_TO_START, down(XK_space), just(Op::UNMAP), up(XK_space), just(Op::MAP)}},
        KeyCase{"arrow_released_while_unmapped",
                {on(Op::PRESS, Target::UP), just(Op::POINTER_OUT), just(Op::UNMAP), just(Op::RELEASE),
                 just(Op::MAP), just(Op::SETTLE), on(Op::HOVER, Target::UP), just(Op::FIELD_STAYS),
                 on(Op::CLICK, Target::UP), just(Op::FIELD_CHANGES)}},
        KeyCase{"arrow_released_over_the_main_window",
                {on(Op::PRESS, Target::DOWN), just(Op::POINTER_OUT), just(Op::RELEASE), just(Op::SETTLE),
                 on(Op::HOVER, Target::DOWN), just(Op::FIELD_STAYS), on(Op::CLICK, Target::DOWN),
                 just(Op::FIELD_CHANGES)}},
        // Auto-repeat: one press is one toggle; a field still repeats.
        KeyCase{"space_held_on_start_stop",
                {TAB_TO_START, down(XK_space), just(Op::STAYS_STOPPED), up(XK_space)}},
        KeyCase{"return_held_on_start_stop",
                {TAB_TO_START, down(XK_Return), just(Op::STAYS_STOPPED), up(XK_Return)}},
        KeyCase{"backspace_held_in_the_field",
                {on(Op::CLICK, Target::FIELD), type("1111111111"), down(XK_BackSpace), just(Op::FIELD_RUNS),
                 up(XK_BackSpace), tap(XK_Return)}},
        // Focus: a click on the background leaves none, so Tab starts at the top.
        KeyCase{"tab_after_a_background_click",
                {on(Op::CLICK, Target::RADIO_2D), on(Op::CLICK, Target::BACKGROUND), TAB_TO_START,
                 tap(XK_space), just(Op::STOPS)}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The fuzz: random sequences of keys with modifiers, undo and redo, cut,
// copy and paste, editing and arrow keys, clicks, presses let go anywhere,
// focus changes and pointer exits. Seeded; DEMO_FUZZ_SEED replays a run.
constexpr std::uint64_t DEFAULT_SEED = 20261222;
constexpr int SEQUENCES = 4; // per test, each followed by the proof
constexpr int SEQUENCE_STEPS = 40;

class Generator {
  public:
    explicit Generator(std::uint64_t seed) : rng(seed) {}

    std::vector<Step> sequence()
    {
        main_focused = false; // the proof leaves the focus on the panel
        std::vector<Step> steps;
        steps.reserve(SEQUENCE_STEPS);
        for (int i = 0; i < SEQUENCE_STEPS; ++i) {
            steps.push_back(next());
        }
        return steps;
    }

  private:
    unsigned pick(unsigned n) { return static_cast<unsigned>(rng() % n); }

    unsigned long any_key()
    {
        // Editing keys and shortcut letters far more often than the rest.
        static const unsigned long COMMON[] = {XK_BackSpace, XK_Delete, XK_Home, XK_End, XK_Left,  XK_Right,
                                               XK_z,         XK_y,      XK_x,    XK_c,   XK_v,     XK_a,
                                               XK_1,         XK_5,      XK_9,    XK_0,   XK_space, XK_minus};
        static const unsigned long RARE[] = {XK_Return, XK_Tab,         XK_Up, XK_Down,
                                             XK_Escape, XK_bracketleft, XK_m};
        if (pick(5) == 0) {
            const unsigned long k = RARE[pick(std::size(RARE))];
            // Esc in the main window would end the program.
            return k == XK_Escape && main_focused ? XK_BackSpace : k;
        }
        return COMMON[pick(std::size(COMMON))];
    }

    Step next()
    {
        // Exit is never clicked; the keyboard may still reach it, which the
        // fuzz allows for (a program that quits with status 0 is started again).
        static const Target TARGETS[] = {Target::START, Target::RADIO_2D,  Target::RADIO_3D,
                                         Target::FIELD, Target::FIELD,     Target::DOWN,
                                         Target::UP,    Target::BACKGROUND};
        const unsigned roll = pick(100);
        if (roll < 30) {
            return tap(any_key());
        }
        if (roll < 45) {
            return down(any_key());
        }
        if (roll < 60) {
            return up(any_key());
        }
        if (roll < 70) {
            const unsigned long m = pick(2) == 0 ? XK_Control_L : XK_Shift_L;
            return pick(2) == 0 ? down(m) : up(m);
        }
        if (roll < 80) {
            return on(Op::CLICK, TARGETS[pick(std::size(TARGETS))]);
        }
        if (roll < 85) {
            return on(Op::PRESS, TARGETS[pick(std::size(TARGETS))]);
        }
        if (roll < 89) {
            return just(Op::RELEASE);
        }
        if (roll < 93) {
            return just(Op::POINTER_OUT);
        }
        if (roll < 97) {
            return on(Op::HOVER, TARGETS[pick(std::size(TARGETS))]);
        }
        main_focused = pick(2) == 0;
        return just(main_focused ? Op::FOCUS_MAIN : Op::FOCUS_PANEL);
    }

    std::mt19937_64 rng;
    bool main_focused = false; // where the keys go
};

std::uint64_t fuzz_seed()
{
    const char* text = std::getenv("DEMO_FUZZ_SEED");
    return text != nullptr && *text != '\0' ? std::stoull(text, nullptr, 0) : DEFAULT_SEED;
}

class PanelFuzz : public testing::TestWithParam<int> {};

TEST_P(PanelFuzz, PanelAnswersAfterEverySequence)
{
    const std::uint64_t seed = fuzz_seed() + static_cast<std::uint64_t>(GetParam());
    RecordProperty("seed", std::to_string(seed));
    Generator gen(seed);
    Driver d;
    ASSERT_TRUE(d.start()) << "seed " << seed;
    for (int n = 0; n < SEQUENCES; ++n) {
        const std::vector<Step> steps = gen.sequence();
        const auto report = [&] {
            return testing::Message()
                   << "sequence " << n << " of seed " << seed
                   << " (replay with DEMO_FUZZ_SEED=" << fuzz_seed() << "):" << trail(steps);
        };
        for (const Step& s : steps) {
            ASSERT_TRUE(d.run(s)) << report();
        }
        const auto answers = d.panel_answers();
        if (answers) {
            continue;
        }
        // Tab and Space may well have reached Exit: a program that quit with
        // status 0 is started again. Anything else is a failure.
        const auto status = d.demo->process.wait_exit(CHANGE_DEADLINE);
        ASSERT_TRUE(status.has_value()) << answers.message() << "\n" << report();
        ASSERT_EQ(exit_code(*status), 0) << report();
        std::cerr << "sequence " << n << " of seed " << seed << " ended the program through Exit\n";
        ASSERT_TRUE(d.start()) << report();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PanelFuzz, testing::Range(0, 3));

} // namespace
