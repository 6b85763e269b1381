// Keyboard use of the panel through XTest: Tab and Shift+Tab walk the
// controls, the arrows move without wrapping and step the spinner's field,
// Space or Enter presses the focused one, typing edits the focused spinner
// with an undo of its own, and no key reaches the main window's handlers.
#include "panel_fixture.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

// What the pointer does before the keys.
enum class ClickFirst { nothing, start, radio_2d, speed_up, speed_down };

// The controls a case walks the focus to, by name rather than by a count of
// Tabs, which a control added to the panel would change.
enum class Stop { start_stop, radio_2d, radio_3d, speed, exit };

// One step of a case: a key tapped once, or Tab (Shift+Tab) tapped as often
// as the panel's focus stops say it takes from where the focus is to `to`.
struct Key {
    Key(unsigned long k) : keysym(k) {} // a plain key reads as itself in the table
    Key(unsigned long k, Stop s) : keysym(k), to(s), walks(true) {}
    unsigned long keysym;
    Stop to = Stop::start_stop;
    bool walks = false;
};

// XK_ISO_Left_Tab is tapped as the us keymap types it, Shift and Tab.
constexpr unsigned long TAB = XK_Tab;
constexpr unsigned long BACK = XK_ISO_Left_Tab;

Key tab_to(Stop s)
{
    return {TAB, s};
}
Key back_to(Stop s)
{
    return {BACK, s};
}

struct KeyCase {
    const char* name;
    std::vector<Key> keys;  // tapped in order
    std::vector<int> calls; // before the sentinel's
    int view_mode;
    ClickFirst click = ClickFirst::nothing; // its callback is not counted
};

// By name, as in the test's own name, rather than as 64 raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int NO_FOCUS = -1;      // before the first stop
constexpr int UNKNOWN_FOCUS = -2; // after a key that moved it by itself

class KeyboardTest : public PanelTest, public testing::WithParamInterface<KeyCase> {
  protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        build_demo_panel();
        show();
        watched = &view_mode;
        focus_panel();
        x.move_pointer(xwin, 1, 1); // off every control
    }
    void tabs(int n)
    {
        for (int i = 0; i < n; ++i) {
            tap(XK_Tab);
        }
    }
    const GLUI_Control* control_of(Stop s) const
    {
        switch (s) {
        case Stop::start_stop:
            return start;
        case Stop::radio_2d:
            return r2d;
        case Stop::radio_3d:
            return r3d;
        case Stop::speed:
            return spinner;
        case Stop::exit:
            return exit_button;
        }
        return nullptr;
    }
    // Taps `k`; `at` is the focused stop's index, which a walk starts from
    // and ends on.
    void press(const Key& k, int* at)
    {
        if (!k.walks) {
            tap(k.keysym);
            const bool moves =
                k.keysym == TAB || k.keysym == BACK || k.keysym == XK_Up || k.keysym == XK_Down;
            *at = moves ? UNKNOWN_FOCUS : *at;
            return;
        }
        ASSERT_NE(*at, UNKNOWN_FOCUS) << "the case walks the focus on from where it cannot tell";
        const int to = stop_index(control_of(k.to));
        const int stops = static_cast<int>(focus_stops().size());
        int n = 0;
        if (k.keysym == TAB) {
            n = (to - *at + stops) % stops; // round past the last, or from no focus
            n = n == 0 ? stops : n;
        } else {
            ASSERT_GE(*at, 0) << "Shift+Tab from no focus goes to the first stop, not back";
            n = (*at - to + stops) % stops;
        }
        for (int i = 0; i < n; ++i) {
            tap(k.keysym);
        }
        *at = to;
    }
};

// Start / Stop, 2D, 3D, the Speed field and Exit, wherever the panel has them
// among its stops; Exit is the last.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    testing::Values(
        KeyCase{"first_tab_space", {tab_to(Stop::start_stop), XK_space}, {ID_START_STOP}, 1},
        KeyCase{"first_tab_enter", {tab_to(Stop::start_stop), XK_Return}, {ID_START_STOP}, 1},
        KeyCase{"radio_2d", {tab_to(Stop::radio_2d), XK_space}, {ID_VIEW_MODE}, 0},
        KeyCase{"radio_3d_unchanged", {tab_to(Stop::radio_3d), XK_space}, {}, 1},
        KeyCase{"last", {tab_to(Stop::exit), XK_Return}, {ID_EXIT}, 1},
        KeyCase{
            "wraps_to_first", {tab_to(Stop::exit), tab_to(Stop::start_stop), XK_space}, {ID_START_STOP}, 1},
        KeyCase{"arrow_up_from_3d", {tab_to(Stop::radio_3d), XK_Up, XK_space}, {ID_VIEW_MODE}, 0},
        // The arrows stop at the ends; Tab and Shift+Tab go round.
        KeyCase{"up_at_the_first_stays",
                {tab_to(Stop::start_stop), XK_Up, XK_Up, XK_Up, XK_space},
                {ID_START_STOP},
                1},
        KeyCase{"up_from_none_to_the_first", {XK_Up, XK_space}, {ID_START_STOP}, 1},
        KeyCase{"down_at_the_last_stays", {tab_to(Stop::exit), XK_Down, XK_Down, XK_Return}, {ID_EXIT}, 1},
        KeyCase{"up_up_space_from_2d", {tab_to(Stop::radio_2d), XK_Up, XK_Up, XK_space}, {ID_START_STOP}, 1},
        KeyCase{"shift_tab_from_3d", {tab_to(Stop::radio_3d), BACK, XK_space}, {ID_VIEW_MODE}, 0},
        KeyCase{"shift_tab_round_to_the_last",
                {tab_to(Stop::start_stop), back_to(Stop::exit), XK_Return},
                {ID_EXIT},
                1},
        KeyCase{"shift_tab_from_none_to_the_first", {BACK, XK_space}, {ID_START_STOP}, 1},
        KeyCase{"shift_tab_from_the_field",
                {tab_to(Stop::speed), back_to(Stop::radio_2d), XK_space},
                {ID_VIEW_MODE},
                0},
        KeyCase{
            "tab_after_a_click", {tab_to(Stop::radio_2d), XK_space}, {ID_VIEW_MODE}, 0, ClickFirst::start},
        // The control clicked keeps the focus for Space and Enter.
        KeyCase{"space_after_a_click", {XK_space}, {ID_START_STOP}, 1, ClickFirst::start},
        KeyCase{"enter_after_a_click",
                {XK_Return, XK_Return},
                {ID_START_STOP, ID_START_STOP},
                1,
                ClickFirst::start},
        KeyCase{"space_after_a_click_on_a_radio", {XK_space}, {ID_VIEW_MODE}, 0, ClickFirst::radio_2d},
        // An arrow of the spinner leaves the focus on its field: the arrow
        // keys step it, Tab goes on from it.
        KeyCase{"down_after_a_click_on_the_up_arrow", {XK_Down}, {ID_SPEED}, 1, ClickFirst::speed_up},
        KeyCase{"up_after_a_click_on_the_down_arrow", {XK_Up}, {ID_SPEED}, 1, ClickFirst::speed_down},
        KeyCase{"tab_after_a_click_on_an_arrow",
                {tab_to(Stop::exit), XK_Return},
                {ID_EXIT},
                1,
                ClickFirst::speed_up},
        KeyCase{"shift_tab_after_a_click_on_an_arrow",
                {back_to(Stop::radio_2d), XK_space},
                {ID_VIEW_MODE},
                0,
                ClickFirst::speed_down},
        // freeglut reports Caps Lock as Shift: Tab still goes forward, from
        // nothing to the first control, never backwards onto Exit.
        KeyCase{
            "caps_lock_tab_space", {XK_Caps_Lock, tab_to(Stop::start_stop), XK_space}, {ID_START_STOP}, 1},
        KeyCase{
            "caps_lock_tab_tab_space", {XK_Caps_Lock, tab_to(Stop::radio_2d), XK_space}, {ID_VIEW_MODE}, 0},
        // A lock's key (tapped: on, or off again if it was on) leaves
        // Shift+Tab going backwards.
        KeyCase{"num_lock_shift_tab_from_3d",
                {XK_Num_Lock, tab_to(Stop::radio_3d), BACK, XK_space},
                {ID_VIEW_MODE},
                0},
        KeyCase{"caps_lock_shift_tab_from_3d",
                {XK_Caps_Lock, tab_to(Stop::radio_3d), BACK, XK_space},
                {ID_VIEW_MODE},
                0},
        KeyCase{"no_focus_yet", {XK_space, XK_Return}, {}, 1}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_P(KeyboardTest, KeysActivateTheFocusedControl)
{
    const KeyCase& c = GetParam();
    int at = NO_FOCUS;
    if (c.click == ClickFirst::start) {
        click(start); // Tab then goes on from the clicked control
        ASSERT_TRUE(wait("the click's callback", [] { return !calls.empty(); }));
        at = stop_index(start);
    } else if (c.click == ClickFirst::radio_2d) {
        click(r2d);
        ASSERT_TRUE(wait("the click's callback", [] { return !calls.empty(); }));
        radio->set_int_val(1); // back to 3D, so that Space on 2D changes it again
        at = stop_index(r2d);
    } else if (c.click == ClickFirst::speed_up || c.click == ClickFirst::speed_down) {
        click(spinner, c.click == ClickFirst::speed_up ? Part::spinner_up : Part::spinner_down);
        ASSERT_TRUE(
            wait("the arrow click's step", [] { return !calls.empty(); })); // stepped, away from either end
        at = stop_index(spinner);
    }
    calls.clear();
    for (const Key& k : c.keys) {
        press(k, &at);
        if (HasFatalFailure()) {
            return;
        }
    }
    std::vector<int> expected = c.calls;
    expected.push_back(ID_EXIT);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), expected);
    EXPECT_EQ(view_mode, c.view_mode);
    EXPECT_EQ(main_window_keys, 0);
}

class KeyboardEditTest : public KeyboardTest {};

TEST_F(KeyboardEditTest, TypingEditsTheFocusedSpinner)
{
    watched = &speed;
    tabs_to(spinner);
    type("7\n");
    ASSERT_TRUE(wait("the speed to be 7", [&] { return speed == 7; }));
    type("3\n"); // still focused, no longer editing: typing starts again
    ASSERT_TRUE(wait("the speed to be 3", [&] { return speed == 3; }));
    type(std::to_string(SPEED_MAX + 2) + "\t"); // clamped, and Tab leaves for the next stop
    ASSERT_TRUE(wait("the speed to be SPEED_MAX", [&] { return speed == SPEED_MAX; }));
    for (int at = stop_index(spinner) + 1; at < stop_index(exit_button); ++at) {
        tap(XK_Tab); // on to Exit, past whatever the program has between
    }
    tap(XK_space);
    ASSERT_TRUE(wait("Exit's callback", [] { return !calls.empty() && calls.back().id == ID_EXIT; }));
    ASSERT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_SPEED, ID_SPEED, ID_EXIT}));
    EXPECT_EQ(calls[0].live, 7);
    EXPECT_EQ(calls[1].live, 3);
    EXPECT_EQ(calls[2].live, SPEED_MAX);
    EXPECT_EQ(main_window_keys, 0);
}

// Keys that type Latin-1 letters, given a spare keycode each for the test
// (the test server's keymap has none): the panel's font holds printable
// ASCII only, so the field takes nothing from them, and the digits around
// them still make the value.
TEST_F(KeyboardEditTest, LettersBeyondAsciiDoNotTypeIntoTheField)
{
    Display* dpy = x.display();
    int min_code = 0;
    int max_code = 0;
    XDisplayKeycodes(dpy, &min_code, &max_code);
    int per_code = 0;
    KeySym* map =
        XGetKeyboardMapping(dpy, static_cast<KeyCode>(min_code), max_code - min_code + 1, &per_code);
    ASSERT_NE(map, nullptr);
    std::vector<KeyCode> spare;
    for (int code = max_code; code >= min_code && spare.size() < 2; --code) {
        const KeySym* syms = map + static_cast<ptrdiff_t>(code - min_code) * per_code;
        if (std::all_of(syms, syms + per_code, [](KeySym k) { return k == NoSymbol; })) {
            spare.push_back(static_cast<KeyCode>(code));
        }
    }
    XFree(map);
    ASSERT_EQ(spare.size(), 2U) << "the keymap has no two keycodes free for Latin-1 letters";
    KeySym letters[] = {XK_eacute, XK_udiaeresis};
    for (size_t i = 0; i < spare.size(); ++i) {
        XChangeKeyboardMapping(dpy, spare[i], 1, &letters[i], 1);
    }
    XSync(dpy, False);
    watched = &speed;
    tabs_to(spinner);
    type("7");
    for (const KeyCode code : spare) {
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    }
    XFlush(dpy);
    type("\n");
    const testing::AssertionResult set =
        wait("the speed typed around the letters, 7", [&] { return speed == 7; });
    KeySym none = NoSymbol;
    for (const KeyCode code : spare) {
        XChangeKeyboardMapping(dpy, code, 1, &none, 1); // free again for the tests after
    }
    XSync(dpy, False);
    ASSERT_TRUE(set);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_EXIT}));
    EXPECT_EQ(main_window_keys, 0);
}

TEST_F(KeyboardEditTest, EscapeAbandonsTheEdit)
{
    tabs_to(spinner);
    type("9");
    tap(XK_Escape);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(speed, START_SPEED);
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_EXIT}));
}

// Up and Down on the field: one step a press, clamped at its limits, a
// callback for each step that changed the value and none for one that did
// not; a typed value is set first, with its own callback.
struct StepCase {
    const char* name;
    std::string typed_first;         // into the field reached by Tab, no Enter
    std::vector<unsigned long> keys; // then these, tapped
    std::vector<int> lives;          // the live value at each ID_SPEED callback
    int speed;                       // at the end
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

// The demo's panel with the speed watched and the pointer on no control.
class FieldTest : public PanelTest {
  protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        show_demo_panel_watching_speed();
        x.move_pointer(xwin, 1, 1);
    }
};

class FieldSteps : public FieldTest, public testing::WithParamInterface<StepCase> {};

TEST_P(FieldSteps, StepOncePerPressWithinTheLimits)
{
    const StepCase& c = GetParam();
    tabs_to(spinner);
    type(c.typed_first);
    for (unsigned long k : c.keys) {
        tap(k);
    }
    ASSERT_TRUE(click_exit_and_wait());
    std::vector<int> lives;
    for (const Call& call : calls) {
        if (call.id == ID_SPEED) {
            lives.push_back(call.live);
        }
    }
    EXPECT_EQ(lives, c.lives);
    EXPECT_EQ(speed, c.speed);
    EXPECT_EQ(spinner->get_int_val(), c.speed);
    EXPECT_EQ(main_window_keys, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FieldSteps,
    testing::Values(
        StepCase{"up_once", "", {XK_Up}, {START_SPEED + 1}, START_SPEED + 1},
        StepCase{"down_twice", "", {XK_Down, XK_Down}, {START_SPEED - 1, START_SPEED - 2}, START_SPEED - 2},
        StepCase{"up_at_the_top",
                 std::to_string(SPEED_MAX - 1) + "\n",
                 {XK_Up, XK_Up, XK_Up},
                 {SPEED_MAX - 1, SPEED_MAX},
                 SPEED_MAX},
        StepCase{"down_at_the_bottom",
                 std::to_string(SPEED_MIN + 1) + "\n",
                 {XK_Down, XK_Down, XK_Down},
                 {SPEED_MIN + 1, SPEED_MIN},
                 SPEED_MIN},
        // Typed, then stepped: the typed value set (its callback
        // runs after the frame, with the stepped value live).
        StepCase{"typed_then_down", "2", {XK_Down}, {1, 1}, 1},
        StepCase{"typed_beyond_then_up", std::to_string(SPEED_MAX * 4), {XK_Up}, {SPEED_MAX}, SPEED_MAX},
        // The focus stays on the field: Tab then leaves for Exit.
        StepCase{"up_then_tab_leaves", "", {XK_Up, XK_Tab, XK_Return}, {START_SPEED + 1}, START_SPEED + 1}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(KeyboardEditTest, ShiftTabLeavesTheFieldWithItsValueSet)
{
    watched = &speed;
    tabs_to(spinner);
    type("8");
    tap(BACK); // to the stop before the field
    ASSERT_TRUE(wait("the speed to be 8", [&] { return speed == 8; }));
    for (int i = stop_index(spinner) - 1; i > stop_index(r2d); --i) {
        tap(BACK); // on to 2D
    }
    tap(XK_space);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_VIEW_MODE, ID_EXIT}));
    EXPECT_EQ(view_mode, 0);
}

// The field's undo: one Ctrl+Z after typing over the selected value brings
// that value back; Ctrl+Y (or Ctrl+Shift+Z) does the change again.
struct UndoCase {
    const char* name;
    std::string typed;               // into the field reached by Tab
    std::vector<unsigned long> keys; // each tapped with Ctrl held
    std::string then;                // typed after, with Ctrl up
    int speed;                       // once Enter has set it
};

void PrintTo(const UndoCase& c, std::ostream* os)
{
    *os << c.name;
}

class FieldUndo : public FieldTest, public testing::WithParamInterface<UndoCase> {};

TEST_P(FieldUndo, OneStepPerKeyTyped)
{
    const UndoCase& c = GetParam();
    tabs_to(spinner);
    type(c.typed);
    x.key(XK_Control_L, true);
    for (unsigned long k : c.keys) {
        tap(k);
    }
    x.key(XK_Control_L, false);
    type(c.then + "\n");
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(speed, c.speed);
}

// Past the value, End then a 0 shows what the field held: the start value
// with a 0 is clamped to the top, while a field left empty would give 0.
INSTANTIATE_TEST_SUITE_P(
    Undo, FieldUndo,
    testing::Values(
        UndoCase{"typed_over_undone_at_once", "7", {XK_z}, "", START_SPEED},
        UndoCase{
            "undone_to_the_value_not_empty", "7", {XK_z, XK_End}, "0", std::min(START_SPEED * 10, SPEED_MAX)},
        UndoCase{"two_keys_two_steps", "34", {XK_z}, "", 3},
        UndoCase{"nothing_before_the_edit", "7", {XK_z, XK_z, XK_z}, "", START_SPEED},
        UndoCase{"redo", "7", {XK_z, XK_y}, "", 7}, UndoCase{"redo_with_shift", "7", {XK_z, XK_Z}, "", 7}),
    [](const testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

TEST_F(KeyboardEditTest, KeysTypedInThePanelNeverReachTheMainWindow)
{
    type("qr 1\n\t\b");
    tap(XK_Escape);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(main_window_keys, 0);
    // The main window does get its own keys, so the count above means something.
    auto main_x = x.find_window("glui tests main");
    ASSERT_TRUE(main_x.has_value());
    x.focus(*main_x);
    x.move_pointer(*main_x, 10, 10);
    x.tap(XK_a);
    EXPECT_TRUE(wait("the main window's key handler", [] { return main_window_keys == 1; }));
}

TEST_F(KeyboardEditTest, FocusHighlightIsShownWithoutFurtherEvents)
{
    const Box exit_rect = rect(exit_button);
    const auto unfocused = pixels(exit_rect);
    tabs_to(exit_button);
    EXPECT_TRUE(wait_for_change(exit_rect, unfocused));
    tabs(1); // round to Start / Stop: Exit looks as before
    EXPECT_TRUE(wait("Exit to look unfocused again", [&] { return pixels(exit_rect) == unfocused; }));
}

// Keys with Ctrl and Shift in a flood, queued behind the rest: each still
// acts with its modifiers, the field's undo as the undo of its last change.
TEST_F(KeyboardEditTest, FloodOfKeysKeepsTheirModifiers)
{
    watched = &speed;
    click(spinner, Part::spinner_field);
    for (int i = 0; i < 400; ++i) {
        type("9\b");
    }
    type("34");
    x.key(XK_Control_L, true);
    tap(XK_z); // back to "3"
    x.key(XK_Control_L, false);
    type("\n");
    ASSERT_TRUE(wait("the speed to be 3, the 4 undone", [&] { return speed == 3; }));
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_EXIT}));
}

// A flood of keys, all queued before the panel reads any: every press and
// release still counts, in order, however the panel spreads the work.
TEST_F(KeyboardEditTest, FloodOfKeysIsHandledInOrder)
{
    watched = &speed;
    click(spinner, Part::spinner_field);
    for (int i = 0; i < 400; ++i) {
        type("9\b");
    }
    type("7\n");
    ASSERT_TRUE(wait("the speed to be 7", [&] { return speed == 7; }));
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_EXIT}));

    calls.clear();
    x.move_pointer(xwin, 1, 1);
    tap(XK_Tab); // Start / Stop
    constexpr int PRESSES = 60;
    for (int i = 0; i < PRESSES; ++i) {
        tap(XK_space);
    }
    ASSERT_TRUE(wait("a callback for each press", [&] { return calls.size() >= PRESSES; }));
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), [] {
        std::vector<int> ids(PRESSES, ID_START_STOP);
        ids.push_back(ID_EXIT);
        return ids;
    }());
}
