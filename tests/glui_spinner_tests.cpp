// The spinner: clamped on every route (set_int_val, limits, arrows, typing),
// typed text committed by Enter or by leaving the field, arrows that repeat
// while held, and callbacks only for real changes, after the live variable.
#include "panel_fixture.h"

#include <X11/keysym.h>

#include <algorithm>
#include <climits>
#include <string>

// Puts the demo panel on screen for each test and works its spinner by calls, arrow clicks and
// typing. Results are checked in three places: the value the spinner holds, the live variable, and
// the log of callbacks. Most tests finish by clicking Exit, so that the log ends with a known
// entry and an unwanted callback stands out before it. Where nothing should happen, a wait is
// expected to time out instead.
class SpinnerTest : public PanelTest {
  protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        show_demo_panel_watching_speed();
    }
    // Presses without letting go; the test must release button 1 itself.
    void hold(Part arrow)
    {
        move_to(spinner, arrow);
        x.button(1, true);
    }
};

TEST_F(SpinnerTest, SetIntValClampsToTheLimitsWithoutCallingBack)
{
    // Covers values inside, on and beyond the limits, with the ends of int as the extremes.
    const struct {
        int given, kept;
    } cases[] = {{SPEED_MAX - 1, SPEED_MAX - 1}, {SPEED_MIN - 5, SPEED_MIN}, {SPEED_MAX + 5, SPEED_MAX},
                 {INT_MIN, SPEED_MIN},           {INT_MAX, SPEED_MAX},       {SPEED_MIN, SPEED_MIN},
                 {SPEED_MAX, SPEED_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        spinner->set_int_val(c.given);
        EXPECT_EQ(spinner->get_int_val(), c.kept);
        EXPECT_EQ(speed, c.kept);
        EXPECT_EQ(glutGetWindow(), main_window);
    }
    ASSERT_TRUE(click_exit_and_wait());
    // Exit's entry alone shows that none of the calls above ran the spinner's callback.
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_EXIT}));
}

TEST_F(SpinnerTest, SetIntValRedrawsTheField)
{
    const Box field = rect(spinner, Part::spinner_field);
    const auto five = pixels(field);
    spinner->set_int_val(9);
    // The change must be seen first; otherwise the wait for 5 below could succeed on the old
    // picture, before the 9 was ever drawn.
    ASSERT_TRUE(wait_for_change(field, five));
    spinner->set_int_val(5);
    ASSERT_TRUE(wait("the field to show 5 again", [&] { return pixels(field) == five; }));
}

TEST_F(SpinnerTest, NewLimitsClampTheCurrentValue)
{
    spinner->set_int_val(8);
    // The 8 held is above the new upper limit and drops to 6 at once, in the variable too.
    spinner->set_int_limits(2, 6);
    EXPECT_EQ(spinner->get_int_val(), 6);
    EXPECT_EQ(speed, 6);
    // Taken as 3 to 9: the 1 below becomes 3 and the 20 becomes 9.
    spinner->set_int_limits(9, 3); // given the wrong way round
    spinner->set_int_val(1);
    EXPECT_EQ(spinner->get_int_val(), 3);
    spinner->set_int_val(20);
    EXPECT_EQ(spinner->get_int_val(), 9);
    // With GLUI_LIMIT_NONE the two zeros do not count, so even INT_MIN is kept.
    spinner->set_int_limits(0, 0, GLUI_LIMIT_NONE);
    spinner->set_int_val(INT_MIN);
    EXPECT_EQ(spinner->get_int_val(), INT_MIN);
    EXPECT_EQ(glutGetWindow(), main_window);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_EXIT}));
}

TEST_F(SpinnerTest, ArrowsStepByOneAndStopAtTheLimits)
{
    // The last two rows have no limits, and the step must stop at the end of int instead of
    // overflowing.
    const struct {
        int start, limit_type;
        Part arrow;
        int expected;
    } cases[] = {
        {5, GLUI_LIMIT_CLAMP, Part::spinner_up, 6},
        {5, GLUI_LIMIT_CLAMP, Part::spinner_down, 4},
        {9, GLUI_LIMIT_CLAMP, Part::spinner_up, 10},
        {1, GLUI_LIMIT_CLAMP, Part::spinner_down, 0},
        {10, GLUI_LIMIT_CLAMP, Part::spinner_up, 10},
        {0, GLUI_LIMIT_CLAMP, Part::spinner_down, 0},
        {INT_MAX, GLUI_LIMIT_NONE, Part::spinner_up, INT_MAX},
        {INT_MIN, GLUI_LIMIT_NONE, Part::spinner_down, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.arrow == Part::spinner_up ? " up" : " down"));
        // Limits come before the value, or the previous row's would still apply and could clamp
        // this row's start.
        spinner->set_int_limits(0, 10, c.limit_type);
        spinner->set_int_val(c.start);
        calls.clear();
        click(spinner, c.arrow);
        ASSERT_TRUE(click_exit_and_wait());
        EXPECT_EQ(spinner->get_int_val(), c.expected);
        EXPECT_EQ(speed, c.expected);
        // A step that is stopped by a limit changes nothing and so must not call back.
        if (c.expected != c.start) {
            ASSERT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_EXIT}));
            EXPECT_EQ(calls[0].live, c.expected);
        } else {
            EXPECT_EQ(call_ids(), (std::vector<int>{ID_EXIT}));
        }
    }
}

TEST_F(SpinnerTest, TypedTextIsCommittedByEnter)
{
    const std::string above = std::to_string(SPEED_MAX + 5);
    const std::string below = std::to_string(SPEED_MIN - 3);
    // An expected 5 means the text was refused or equalled the value already there. Blanks around
    // a number are accepted, a fraction or stray letter is not, and numbers too long for an int go
    // to the limit on their side. Backspace empties the field, which counts as refused.
    const struct {
        std::string typed;
        int expected;
    } cases[] = {
        {"7", 7},   {above, SPEED_MAX}, {below, SPEED_MIN}, {"99999999999999999999", SPEED_MAX},
        {" 8 ", 8}, {"5", 5},           {"abc", 5},         {"1.5", 5},
        {"4x", 5},  {"--2", 5},         {"\b", 5},          {"-99999999999999999999", SPEED_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        spinner->set_int_val(5);
        calls.clear();
        click(spinner, Part::spinner_field);
        type(std::string(c.typed) + "\n");
        // With 5 expected there is no change to wait for; the Exit click afterwards closes the log
        // in both cases.
        if (c.expected != 5) {
            ASSERT_TRUE(wait("the typed value", [&] { return spinner->get_int_val() == c.expected; }));
        }
        ASSERT_TRUE(click_exit_and_wait());
        EXPECT_EQ(spinner->get_int_val(), c.expected);
        EXPECT_EQ(speed, c.expected);
        if (c.expected != 5) {
            ASSERT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_EXIT}));
            EXPECT_EQ(calls[0].live, c.expected);
        } else {
            EXPECT_EQ(call_ids(), (std::vector<int>{ID_EXIT}));
        }
    }
}

TEST_F(SpinnerTest, LeavingTheFieldCommitsIt)
{
    // Tab to the next control, or a click on another one.
    click(spinner, Part::spinner_field);
    // Tab alone must commit the 8, with no Enter.
    type("8\t");
    ASSERT_TRUE(wait("the spinner to hold 8", [&] { return spinner->get_int_val() == 8; }));
    click(spinner, Part::spinner_field);
    type("2");
    click(start);
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(spinner->get_int_val(), 2);
    // The 2 is committed by the click on the other button, and its callback comes before that
    // button's own.
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_SPEED, ID_START_STOP, ID_EXIT}));
    EXPECT_EQ(calls[0].live, 8);
    EXPECT_EQ(calls[1].live, 2);
}

TEST_F(SpinnerTest, HeldArrowRepeatsUntilReleased)
{
    // Starting from 0 makes the number of steps equal to the value reached, which the count below
    // relies on.
    spinner->set_int_val(0);
    EXPECT_FALSE(glui_testing::repeat_timer_pending(panel));
    hold(Part::spinner_up);
    ASSERT_TRUE(wait("the held arrow's repeat to reach 4", [&] { return spinner->get_int_val() >= 4; }));
    x.button(1, false);
    // The timer may still be pending after the release, so the value is read only once it has run
    // out.
    ASSERT_TRUE(
        wait("the repeat timer to run out", [&] { return !glui_testing::repeat_timer_pending(panel); }));
    const int reached = spinner->get_int_val();
    const auto stepped = [&] { return spinner->get_int_val() != reached; };
    EXPECT_FALSE(wait("a step after the arrow was let go", stepped, 500ms));
    // One callback per step, with the values 1, 2, 3 and so on: a skipped or doubled step would
    // break the sequence.
    ASSERT_EQ(calls.size(), static_cast<size_t>(reached));
    for (int i = 0; i < reached; ++i) {
        EXPECT_EQ(calls[i].id, ID_SPEED);
        EXPECT_EQ(calls[i].live, i + 1);
    }
}

TEST_F(SpinnerTest, HeldArrowStopsAtTheLimitAndOffTheArrow)
{
    // Two steps below the limit, so exactly two callbacks are due, and a third means a call at the
    // limit.
    spinner->set_int_val(SPEED_MAX - 2);
    hold(Part::spinner_up);
    ASSERT_TRUE(wait("the spinner to reach SPEED_MAX", [&] { return spinner->get_int_val() == SPEED_MAX; }));
    // Held at the limit: no more steps and no more callbacks.
    const auto called_again = [&] { return calls.size() > 2; };
    EXPECT_FALSE(wait("a callback at the limit", called_again, 500ms));
    // Button 1 is still down here; moving the value away from the limit leaves room for a step to
    // show.
    spinner->set_int_val(5);
    const Box field = rect(spinner, Part::spinner_field);
    x.move_pointer(xwin, centre_x(field), centre_y(field));
    const auto stepped = [&] { return spinner->get_int_val() != 5; };
    EXPECT_FALSE(wait("a step with the pointer off the arrow", stepped, 500ms));
    // No new press is made: the button held all along must start stepping again once the pointer
    // returns.
    move_to(spinner, Part::spinner_up);
    EXPECT_TRUE(
        wait("a step with the pointer back on the arrow", [&] { return spinner->get_int_val() > 5; }));
    x.button(1, false);
    ASSERT_TRUE(
        wait("the repeat timer to run out", [&] { return !glui_testing::repeat_timer_pending(panel); }));
}

TEST_F(SpinnerTest, InitialValueComesFromTheLiveVariable)
{
    int live = 7;
    GLUI_Spinner* other = panel->add_spinner("Other", GLUI_SPINNER_INT, &live);
    EXPECT_EQ(other->get_int_val(), 7);
    // Lowering the limit clamps the 7 and writes 5 to the variable within the call.
    other->set_int_limits(0, 5);
    EXPECT_EQ(live, 5);
    // With no variable given, the spinner starts at 0.
    GLUI_Spinner* plain = panel->add_spinner("Plain");
    EXPECT_EQ(plain->get_int_val(), 0);
}

// ImGui keeps a field's undo records between edits; the panel rewrites the
// text in between. Undo and redo after a rejected, clamped or stepped value
// must act on the text the field shows, never on an older one.
TEST_F(SpinnerTest, UndoAfterTheFieldWasRewrittenActsOnItsText)
{
    // Each row makes one edit that the panel rewrites, opens a second edit, then undoes, redoes
    // and types `then`. In the last row Backspace leaves no number to commit, so the 8 stays.
    const struct {
        const char* name;
        const char* typed; // then Enter, or an arrow click when `step`
        bool step;
        int undos;
        const char* then; // typed after the undos
        int expected;
    } cases[] = {
        {"rejected", "abc", false, 2, "\n", 5},
        {"clamped", "7777", false, 3, "\n", SPEED_MAX},
        // Nothing to undo in the new edit: the value stays selected, and
        // the 7 replaces it.
        {"stepped", "3 ", true, 2, "7\n", 7},
        {"blank kept", " 8", false, 2, "\b\n", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spinner->set_int_val(5);
        click(spinner, Part::spinner_field);
        type(c.typed);
        if (c.step) {
            // The click on the arrow ends the edit, so this row needs no Enter.
            click(spinner, Part::spinner_up);
        } else {
            type("\n");
        }
        click(spinner, Part::spinner_field);
        x.key(XK_Control_L, true);
        for (int i = 0; i < c.undos; ++i) {
            tap(XK_z);
        }
        // Redo is tried as well, since it too could bring back text from the earlier edit.
        tap(XK_y);
        // Released before typing, so that `then` goes in as text.
        x.key(XK_Control_L, false);
        type(c.then);
        ASSERT_TRUE(click_exit_and_wait());
        EXPECT_EQ(spinner->get_int_val(), c.expected);
    }
}

// The program's value wins over a half-typed one: what is typed next starts
// a new edit instead of going on with the old text.
TEST_F(SpinnerTest, SetIntValDuringAnEditEndsIt)
{
    click(spinner, Part::spinner_field);
    type("9");
    // Lets the 9 reach the field first, so that the call below really interrupts an edit.
    ASSERT_TRUE(wait_for_drawn(glui_testing::frame_count(panel)));
    spinner->set_int_val(3);
    ASSERT_TRUE(wait_for_drawn(glui_testing::frame_count(panel)));
    EXPECT_EQ(speed, 3);
    type("5\n");
    ASSERT_TRUE(click_exit_and_wait());
    // Were the old text carried on, the 5 would be added to it, giving 95 or 35 before clamping.
    EXPECT_EQ(spinner->get_int_val(), 5);
    // A single spinner callback, for the 5: the 9 was dropped uncommitted and set_int_val makes no
    // call.
    EXPECT_EQ(call_ids(), (std::vector<int>{ID_SPEED, ID_EXIT}));
}
