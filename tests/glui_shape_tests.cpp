// Panels of another shape than the demo's, built through glui.h alone: three
// spinners, two radio groups and three buttons in one panel, and a second
// panel beside it, each control driven by real input and keeping its own
// value, edit, undo and held arrow.
#include "panel_fixture.h"

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <string>

// Drives a panel with real pointer and key input and checks that what happens to one control stays
// with that control. SetUp builds the panel afresh, binding the spinners and radio groups to
// elements of the fixture's arrays. The callback logs an id together with the bound variable's
// value at that moment. A test sends input, waits where a later step depends on the result, then
// clicks the sentinel. The sentinel's id is expected last in the log, so an unwanted callback
// shows up as an extra entry.
constexpr int DONE = 99; // the sentinel button's id, as Exit is the demo's

// One row of the table below: `low` and `high` go to set_int_limits, and `start` is put in the
// live variable before the spinner is made.
struct SpinnerShape {
    const char* name;
    int id, low, high, start;
};
// The starts lie well inside the limits, so the small changes the tests make are not clamped:
// Gamma's 30 + 7 is 37, within 0 to 1000. Ids must differ from one another and from the group ids,
// because live_of returns the first match.
constexpr std::array<SpinnerShape, 3> SPINNERS{{
    {"Alpha", 11, 0, 100, 10},
    {"Beta", 12, -50, 50, 20},
    {"Gamma", 13, 0, 1000, 30},
}};
// A group's position here is also its index in `choices`, `groups` and `group_buttons`.
constexpr std::array<int, 2> GROUP_IDS{21, 22};

class ShapeTest : public PanelTest {
  protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Set before any control is given shape_call, so that a callback finds the fixture whose
        // variables it must read.
        current = this;
        // Interleaved, so that no kind of control is only ever first or last.
        new_panel();
        first = panel->add_button("First", 31, shape_call);
        add_spinner(0);
        add_group(0, {"One", "Two", "Three"});
        add_spinner(1);
        panel->add_separator();
        add_group(1, {"Left", "Right"});
        add_spinner(2);
        second = panel->add_button("Second", 32, shape_call);
        // Kept in the inherited exit_button, so the fixture's helper for the demo's Exit works on
        // this panel too.
        exit_button = panel->add_button("Done", DONE, shape_call);
        show();
        focus_panel();
        x.move_pointer(xwin, 1, 1); // off every control
    }
    void TearDown() override
    {
        // The base runs first, while `current` still points here; a callback after the reset would
        // log 0 instead of reading a dead fixture.
        PanelTest::TearDown();
        current = nullptr;
    }
    void add_spinner(int i)
    {
        // The variable is filled first because a spinner takes its initial value from it.
        values[i] = SPINNERS[i].start;
        spinners[i] =
            panel->add_spinner(SPINNERS[i].name, GLUI_SPINNER_INT, &values[i], SPINNERS[i].id, shape_call);
        spinners[i]->set_int_limits(SPINNERS[i].low, SPINNERS[i].high);
    }
    void add_group(int g, std::initializer_list<const char*> names)
    {
        // Choice 0 is the first name added, so each group starts with its first button chosen.
        choices[g] = 0;
        groups[g] = panel->add_radiogroup(&choices[g], GROUP_IDS[g], shape_call);
        for (const char* n : names) {
            group_buttons[g].push_back(panel->add_radiobutton_to_group(groups[g], n));
        }
    }
    // Each callback with the live variable of the control it names.
    static void shape_call(int id) { calls.push_back({id, current != nullptr ? current->live_of(id) : 0}); }
    // Looks the id up among the spinners, then among the groups. Ids with no variable behind them,
    // such as the buttons', give 0.
    int live_of(int id) const
    {
        for (size_t i = 0; i < SPINNERS.size(); ++i) {
            if (SPINNERS[i].id == id) {
                return values[i];
            }
        }
        for (size_t g = 0; g < GROUP_IDS.size(); ++g) {
            if (GROUP_IDS[g] == id) {
                return choices[g];
            }
        }
        return 0;
    }
    // Every spinner's live variable against `expected`, a failure naming the spinner.
    void expect_values(const std::array<int, 3>& expected)
    {
        // Both copies are compared, because the program's variable and the value the panel holds
        // can differ, as the last test shows.
        for (size_t i = 0; i < SPINNERS.size(); ++i) {
            EXPECT_EQ(values[i], expected[i]) << "the live variable of " << SPINNERS[i].name;
            EXPECT_EQ(spinners[i]->get_int_val(), expected[i]) << SPINNERS[i].name;
        }
    }
    // Takes the spinner's index, not its id, and watches the program's variable rather than the
    // panel's value. On a timeout the value actually held is added to the message.
    testing::AssertionResult wait_for_value(int i, int expected)
    {
        auto waited = wait(std::string(SPINNERS[i].name) + " to hold " + std::to_string(expected),
                           [&] { return values[i] == expected; });
        if (!waited) {
            waited << "; it holds " << values[i];
        }
        return waited;
    }
    // Control stays down across the tap and is let go afterwards, so that text typed next is not
    // taken as shortcuts.
    void ctrl_tap(unsigned long keysym)
    {
        x.key(XK_Control_L, true);
        tap(keysym);
        x.key(XK_Control_L, false);
    }

    // Static because the callback is a plain function that receives an id and nothing else.
    static ShapeTest* current;
    // The panel writes through pointers to these elements, so they must not move while it lives; a
    // fixed array guarantees that.
    std::array<int, 3> values{};
    std::array<int, 2> choices{};
    std::array<GLUI_Spinner*, 3> spinners{};
    std::array<GLUI_RadioGroup*, 2> groups{};
    std::array<std::vector<GLUI_RadioButton*>, 2> group_buttons;
    GLUI_Button* first = nullptr;
    GLUI_Button* second = nullptr;
};

ShapeTest* ShapeTest::current = nullptr;

TEST_F(ShapeTest, EachFieldTakesTypedDigitsForItsOwnValue)
{
    std::array<int, 3> expected{};
    std::vector<int> ids;
    for (size_t i = 0; i < SPINNERS.size(); ++i) {
        SCOPED_TRACE(SPINNERS[i].name);
        // The typed values differ as well, 17, 27 and 37, so a value landing in the wrong variable
        // cannot go unnoticed.
        expected[i] = SPINNERS[i].start + 7;
        click(spinners[i], Part::spinner_field);
        // No deleting is needed: the click leaves the old number selected and the digits replace
        // it.
        type(std::to_string(expected[i]) + "\n");
        ASSERT_TRUE(wait_for_value(static_cast<int>(i), expected[i]));
        ids.push_back(SPINNERS[i].id);
    }
    ASSERT_TRUE(click_exit_and_wait());
    expect_values(expected);
    ids.push_back(DONE);
    EXPECT_TRUE(calls_are(ids));
    for (size_t i = 0; i < SPINNERS.size(); ++i) {
        // Compares the value logged during the callback, which proves the variable was written
        // before the call.
        EXPECT_EQ(calls[i].live, expected[i])
            << "the live variable when " << SPINNERS[i].name << " called back";
    }
}

TEST_F(ShapeTest, ClickingFromOneFieldIntoAnotherCommitsTheFirst)
{
    click(spinners[0], Part::spinner_field);
    // No Enter here: the click on Beta's field has to commit the 42.
    type("42");
    click(spinners[1], Part::spinner_field);
    type("-8\n");
    ASSERT_TRUE(wait_for_value(1, -8));
    ASSERT_TRUE(click_exit_and_wait());
    expect_values({42, -8, SPINNERS[2].start});
    EXPECT_TRUE(calls_are({SPINNERS[0].id, SPINNERS[1].id, DONE}));
}

TEST_F(ShapeTest, UndoStaysWithTheFieldBeingEdited)
{
    // Alpha's edit is over once Beta's starts: Ctrl+Z in Beta takes back
    // Beta's typing alone, and Beta commits its old value, calling nothing.
    click(spinners[0], Part::spinner_field);
    type("45");
    click(spinners[1], Part::spinner_field);
    type("6");
    // Only one character was typed in Beta, so the second undo has nothing of Beta's left to take
    // back and would expose a reach into Alpha's records.
    ctrl_tap(XK_z);
    ctrl_tap(XK_z);
    type("\n");
    ASSERT_TRUE(click_exit_and_wait());
    expect_values({45, SPINNERS[1].start, SPINNERS[2].start});
    EXPECT_TRUE(calls_are({SPINNERS[0].id, DONE}));
}

TEST_F(ShapeTest, EachSpinnersArrowsStepItsOwnValue)
{
    std::array<int, 3> expected{};
    std::vector<int> ids;
    for (size_t i = 0; i < SPINNERS.size(); ++i) {
        // Two steps up and one down: Alpha goes 10, 11, 12, 11.
        expected[i] = SPINNERS[i].start + 2 - 1;
        click(spinners[i], Part::spinner_up);
        click(spinners[i], Part::spinner_up);
        click(spinners[i], Part::spinner_down);
        // Three entries although the net change is 1, since every click alters the value.
        ids.insert(ids.end(), 3, SPINNERS[i].id);
    }
    ASSERT_TRUE(click_exit_and_wait());
    expect_values(expected);
    ids.push_back(DONE);
    EXPECT_TRUE(calls_are(ids));
}

TEST_F(ShapeTest, AHeldArrowRepeatsOnItsOwnSpinnerOnly)
{
    for (size_t i = 0; i < SPINNERS.size(); ++i) {
        SCOPED_TRACE(SPINNERS[i].name);
        // Cleared each round so that the count below covers this spinner alone.
        calls.clear();
        // Spinners from earlier rounds stay raised, so the comparison is with this copy and not
        // with the starts.
        const std::array<int, 3> before = values;
        move_to(spinners[i], Part::spinner_up);
        x.button(1, true);
        // Three steps from a single press, which takes the repeat and not just the press itself.
        const int repeated = SPINNERS[i].start + 3;
        // The test is `>=` because another repeat may come between two looks at the value.
        const auto reached = wait(std::string("a held up arrow to take ") + SPINNERS[i].name + " to " +
                                      std::to_string(repeated),
                                  [&] { return values[i] >= repeated; });
        // Let go before the assertion, so that a failure does not leave the button held.
        x.button(1, false);
        ASSERT_TRUE(reached) << "; it holds " << values[i];
        ASSERT_TRUE(click_exit_and_wait());
        for (size_t j = 0; j < SPINNERS.size(); ++j) {
            if (j != i) {
                EXPECT_EQ(values[j], before[j]) << SPINNERS[j].name << " moved with " << SPINNERS[i].name;
            }
        }
        ASSERT_FALSE(calls.empty());
        // One is taken off for the sentinel's own call: Alpha going from 10 to 13 gives three
        // steps and four calls.
        EXPECT_EQ(static_cast<int>(calls.size()) - 1, values[i] - before[i])
            << "one callback for each step of " << SPINNERS[i].name;
        // Stops short of the last entry, which is the sentinel's.
        for (size_t c = 0; c + 1 < calls.size(); ++c) {
            EXPECT_EQ(calls[c].id, SPINNERS[i].id) << "call " << c + 1;
        }
    }
}

TEST_F(ShapeTest, RadioGroupsKeepTheirOwnChoice)
{
    click(group_buttons[0][2]);
    click(group_buttons[1][1]);
    click(group_buttons[0][1]);
    click(group_buttons[1][1]); // already chosen: no callback
    ASSERT_TRUE(click_exit_and_wait());
    EXPECT_EQ(choices[0], 1);
    EXPECT_EQ(choices[1], 1);
    EXPECT_EQ(groups[0]->get_int_val(), 1);
    EXPECT_EQ(groups[1]->get_int_val(), 1);
    // Four clicks but three group callbacks, as the last click changed nothing.
    EXPECT_TRUE(calls_are({GROUP_IDS[0], GROUP_IDS[1], GROUP_IDS[0], DONE}));
    ASSERT_EQ(calls.size(), 4U);
    // The first call saw 2, though the group ends at 1: the log holds the value of that moment.
    EXPECT_EQ(calls[0].live, 2);
    EXPECT_EQ(calls[1].live, 1);
    EXPECT_EQ(calls[2].live, 1);
}

TEST_F(ShapeTest, TabReachesEveryControlAndItsKeyActsOnThatOneAlone)
{
    // One Tab at a time through every stop: Space presses a button or
    // chooses a radio button, Up steps a field and typing replaces its
    // value; each change calls back once, with that control's id.
    std::array<int, 3> expected = values;
    // Follows what each group should hold as the loop goes, to tell whether Space will change
    // anything.
    std::array<int, 2> chosen = choices;
    std::vector<int> ids;
    // The list must be in the panel's own Tab order, as each tap is assumed to land on the next
    // entry.
    for (const GLUI_Control* stop : focus_stops()) {
        SCOPED_TRACE(stop->name);
        tap(XK_Tab);
        if (stop == exit_button) {
            break; // the sentinel, clicked below
        }
        if (const auto* s = dynamic_cast<const GLUI_Spinner*>(stop)) {
            const size_t i =
                static_cast<size_t>(std::find(spinners.begin(), spinners.end(), s) - spinners.begin());
            // A spinner that is not in the array would give an index of 3, past the end.
            ASSERT_LT(i, spinners.size());
            // Alpha, for example, steps from 10 to 11 and is then typed to 16, which makes two
            // callbacks.
            tap(XK_Up);
            expected[i] += 1;
            ASSERT_TRUE(wait_for_value(static_cast<int>(i), expected[i]));
            expected[i] += 5;
            type(std::to_string(expected[i]) + "\n");
            ASSERT_TRUE(wait_for_value(static_cast<int>(i), expected[i]));
            ids.insert(ids.end(), 2, SPINNERS[i].id);
            continue;
        }
        const size_t before = calls.size();
        tap(XK_space);
        bool changes = true;
        // Right for a plain button; a radio button's change is reported under its group's id, set
        // below.
        int id = stop->user_id;
        for (size_t g = 0; g < groups.size(); ++g) {
            const auto& b = group_buttons[g];
            const auto at = std::find(b.begin(), b.end(), stop);
            if (at != b.end()) {
                const int index = static_cast<int>(at - b.begin());
                // Compared before `chosen` is updated. Space on "One" changes nothing, as it
                // starts chosen, while "Two" and "Three" each do.
                changes = index != chosen[g];
                chosen[g] = index;
                id = GROUP_IDS[g];
            }
        }
        // An unchanged choice gives nothing to wait for; a stray callback would make the final
        // list too long.
        if (changes) {
            ASSERT_TRUE(
                wait("Space on \"" + stop->name + "\" to call back", [&] { return calls.size() > before; }));
            ids.push_back(id);
        }
    }
    ASSERT_TRUE(click_exit_and_wait());
    ids.push_back(DONE);
    EXPECT_TRUE(calls_are(ids));
    expect_values(expected);
    EXPECT_EQ(choices, chosen);
}

TEST_F(ShapeTest, ASecondPanelsSpinnerTakesItsOwnInput)
{
    int other_value = 3;
    GLUI* other = GLUI_Master.create_glui("glui shape second panel", 0, 500, 100);
    GLUI_Spinner* other_spinner =
        other->add_spinner("Other", GLUI_SPINNER_INT, &other_value, 41, record_call);
    std::optional<Window> other_x;
    ASSERT_TRUE(wait("the second panel's window",
                     [&] { return (other_x = x.find_window("glui shape second panel")).has_value(); }));
    glui_testing::Rect field;
    glui_testing::Rect up;
    // Raw coordinates are needed for this window, since the fixture's click works on its own
    // panel, and they exist only once the spinner has been drawn.
    ASSERT_TRUE(wait("the second panel's spinner to be drawn", [&] {
        return glui_testing::control_rect(other, other_spinner, &field, Part::spinner_field) &&
               glui_testing::control_rect(other, other_spinner, &up, Part::spinner_up);
    }));
    // Typed into this panel's first field, then the other's, then this one's third.
    click(spinners[0], Part::spinner_field);
    type("50\n");
    ASSERT_TRUE(wait_for_value(0, 50));
    x.click(*other_x, field.center_x(), field.center_y());
    // Keys go to the focused window, so focus is moved here explicitly, and back again before
    // Gamma is typed.
    x.focus(*other_x);
    type("17\n");
    ASSERT_TRUE(wait("the second panel's spinner to hold 17", [&] { return other_value == 17; }))
        << "; it holds " << other_value;
    x.click(*other_x, up.center_x(), up.center_y());
    ASSERT_TRUE(wait("the second panel's up arrow to take it to 18", [&] { return other_value == 18; }))
        << "; it holds " << other_value;
    focus_panel();
    click(spinners[2], Part::spinner_field);
    type("60\n");
    ASSERT_TRUE(wait_for_value(2, 60));
    ASSERT_TRUE(click_exit_and_wait());
    expect_values({50, SPINNERS[1].start, 60});
    // The 41 appears twice: once for the typed 17 and once for the step to 18.
    EXPECT_TRUE(calls_are({SPINNERS[0].id, 41, 41, SPINNERS[2].id, DONE}));
    delete other;
}

TEST_F(ShapeTest, ALiveVariableIsWrittenByThePanelAndNeverReadBack)
{
    // Beta's variable changed behind the panel: the up arrow steps the
    // panel's own value and writes it over the program's; set_int_val is
    // how the program gives the panel a value, without a callback.
    values[1] = 40;
    click(spinners[1], Part::spinner_up);
    // The result is 21, from the panel's own 20, and not 41 from the variable.
    ASSERT_TRUE(wait_for_value(1, SPINNERS[1].start + 1));
    spinners[1]->set_int_val(40);
    // Checked without waiting, because set_int_val writes the variable before it returns.
    EXPECT_EQ(values[1], 40);
    click(spinners[1], Part::spinner_up);
    ASSERT_TRUE(click_exit_and_wait());
    // This time the step starts from the 40 the panel was given.
    expect_values({SPINNERS[0].start, 41, SPINNERS[2].start});
    EXPECT_TRUE(calls_are({SPINNERS[1].id, SPINNERS[1].id, DONE}));
}
