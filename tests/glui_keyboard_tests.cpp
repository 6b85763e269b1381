// Keyboard use of the panel through XTest: Tab walks the controls, Space or
// Enter presses the focused one, typing edits the focused spinner, and no
// key reaches the main window's handlers.
#include "panel_fixture.h"

#include <X11/keysym.h>

// What the pointer does before the keys.
enum class ClickFirst { nothing, start, radio_2d };

struct KeyCase {
    const char* name;
    std::vector<unsigned long> keys; // tapped in order
    std::vector<int> calls;          // before the sentinel's
    int view_mode;
    ClickFirst click = ClickFirst::nothing; // its callback is not counted
};

// By name, as in the test's own name, rather than as 64 raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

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
};

// The controls in Tab order: Start / Stop, 2D, 3D, the Speed field, Exit.
// freeglut never reports Shift+Tab (X turns it into ISO_Left_Tab, which GLUT
// has no code for), so the way back is ImGui's arrow-key navigation.
constexpr unsigned long TAB = XK_Tab;
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    testing::Values(
        KeyCase{"first_tab_space", {TAB, XK_space}, {ID_START_STOP}, 1},
        KeyCase{"first_tab_enter", {TAB, XK_Return}, {ID_START_STOP}, 1},
        KeyCase{"radio_2d", {TAB, TAB, XK_space}, {ID_VIEW_MODE}, 0},
        KeyCase{"radio_3d_unchanged", {TAB, TAB, TAB, XK_space}, {}, 1},
        KeyCase{"last", {TAB, TAB, TAB, TAB, TAB, XK_Return}, {ID_EXIT}, 1},
        KeyCase{"wraps_to_first", {TAB, TAB, TAB, TAB, TAB, TAB, XK_space}, {ID_START_STOP}, 1},
        KeyCase{"arrow_up_from_3d", {TAB, TAB, TAB, XK_Up, XK_space}, {ID_VIEW_MODE}, 0},
        KeyCase{"tab_after_a_click", {XK_Tab, XK_space}, {ID_VIEW_MODE}, 0, ClickFirst::start},
        // The control clicked keeps the focus for Space and Enter.
        KeyCase{"space_after_a_click", {XK_space}, {ID_START_STOP}, 1, ClickFirst::start},
        KeyCase{"enter_after_a_click",
                {XK_Return, XK_Return},
                {ID_START_STOP, ID_START_STOP},
                1,
                ClickFirst::start},
        KeyCase{"space_after_a_click_on_a_radio", {XK_space}, {ID_VIEW_MODE}, 0, ClickFirst::radio_2d},
        // freeglut reports Caps Lock as Shift: Tab still goes forward, from
        // nothing to the first control, never backwards onto Exit.
        KeyCase{"caps_lock_tab_space", {XK_Caps_Lock, TAB, XK_space}, {ID_START_STOP}, 1},
        KeyCase{"caps_lock_tab_tab_space", {XK_Caps_Lock, TAB, TAB, XK_space}, {ID_VIEW_MODE}, 0},
        KeyCase{"no_focus_yet", {XK_space, XK_Return}, {}, 1}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_P(KeyboardTest, KeysActivateTheFocusedControl)
{
    const KeyCase& c = GetParam();
    if (c.click == ClickFirst::start) {
        click(start); // Tab then goes on from the clicked control
        ASSERT_TRUE(wait([] { return !calls.empty(); }));
    } else if (c.click == ClickFirst::radio_2d) {
        click(r2d);
        ASSERT_TRUE(wait([] { return !calls.empty(); }));
        radio->set_int_val(1); // back to 3D, so that Space on 2D changes it again
    }
    calls.clear();
    for (unsigned long k : c.keys) {
        tap(k);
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
    tabs(4);
    type("7\n");
    ASSERT_TRUE(wait([&] { return speed == 7; }));
    type("3\n"); // still focused, no longer editing: typing starts again
    ASSERT_TRUE(wait([&] { return speed == 3; }));
    type(std::to_string(SPEED_MAX + 2) + "\t"); // clamped, and Tab leaves for Exit
    ASSERT_TRUE(wait([&] { return speed == SPEED_MAX; }));
    tap(XK_space);
    ASSERT_TRUE(wait([] { return !calls.empty() && calls.back().id == ID_EXIT; }));
    ASSERT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_SPEED, ID_SPEED, ID_EXIT}));
    EXPECT_EQ(calls[0].live, 7);
    EXPECT_EQ(calls[1].live, 3);
    EXPECT_EQ(calls[2].live, SPEED_MAX);
    EXPECT_EQ(main_window_keys, 0);
}

TEST_F(KeyboardEditTest, EscapeAbandonsTheEdit)
{
    tabs(4);
    type("9");
    tap(XK_Escape);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(speed, 5);
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_EXIT}));
}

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
    EXPECT_TRUE(wait([] { return main_window_keys == 1; }));
}

TEST_F(KeyboardEditTest, FocusHighlightIsShownWithoutFurtherEvents)
{
    const Box exit_rect = rect(exit_button);
    const auto unfocused = pixels(exit_rect);
    tabs(5);
    EXPECT_TRUE(wait_for_change(exit_rect, unfocused));
    tabs(1); // on to Start / Stop: Exit looks as before
    EXPECT_TRUE(wait([&] { return pixels(exit_rect) == unfocused; }));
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
    ASSERT_TRUE(wait([&] { return speed == 7; }));
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_EXIT}));

    calls.clear();
    x.move_pointer(xwin, 1, 1);
    tap(XK_Tab); // Start / Stop
    constexpr int PRESSES = 60;
    for (int i = 0; i < PRESSES; ++i) {
        tap(XK_space);
    }
    ASSERT_TRUE(wait([&] { return calls.size() >= PRESSES; }));
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), [] {
        std::vector<int> ids(PRESSES, ID_START_STOP);
        ids.push_back(ID_EXIT);
        return ids;
    }());
}
