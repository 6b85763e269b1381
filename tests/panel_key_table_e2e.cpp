// The panel's key table in data/usage.txt, row by row, on the built program:
// each row's keys pressed with XTest as a user presses them, and the effect
// the row names seen from outside (the focus rectangle, the field's look,
// the teapot moving or standing still, the radio buttons, the exit). A row
// without a case here fails. Every row holds with Num Lock, Caps Lock and
// Scroll Lock on, alone or together, the locks turned on by their keys.
// Then the traps once found: arrows that wrapped onto Exit, Shift+Tab as
// ISO_Left_Tab (with locks on, and after the keymap changed), a held key
// remapped while it runs.
#include "controls.h"
#include "demo.h"
#include "shell.h"
#include "usage_table.h"
#include "x_locks.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// The controls in the panel's order, as the focus rectangle is looked for.
enum Control { START_STOP, RADIO_2D, RADIO_3D, SPEED, EXIT, CONTROLS };
const char* const CONTROL_NAMES[] = {"Start / Stop", "2D", "3D", "Speed", "Exit"};
constexpr int NONE = -1;
constexpr int SEVERAL = -2;

constexpr int CORNER = 3;                            // pixels of a control's rounded corner, at scale 1
constexpr auto HOLD_FOR = 2s;                        // longer than X's repeat delay and many repeats
constexpr auto STAYS_FOR = 1s;                       // a change that was to come would have come by then
constexpr KeyCode CAPS_LOCK_KEYCODE = 66;            // on the keymaps Xvfb starts with (evdev and xfree86)
constexpr int TOP_TO_BOTTOM = SPEED_MAX - SPEED_MIN; // Down presses from the top to the bottom
constexpr int STEPS_TO_THE_TOP = TOP_TO_BOTTOM + 2;  // more Up presses than the range needs
static_assert(SPEED_MIN == 0, "the cases tell speed 0 by the teapot standing still");

std::string describe(int focus)
{
    if (focus == NONE) {
        return "no control the tests know";
    }
    if (focus == SEVERAL) {
        return "several controls";
    }
    return CONTROL_NAMES[focus];
}

// The program, its panel with the keyboard focus, and the panel's first
// picture, before any key: no focus rectangle, the field not being edited.
class KeyTable : public testing::Test {
  public:
    // Public: the row cases below are free functions written against these.
    void SetUp() override
    {
        ASSERT_TRUE(demo.wait_until_shown());
        ASSERT_TRUE(demo.wait_for_panel());
        XAutoRepeatOn(x().display()); // Xvfb's default; the held-key cases need it
        XFlush(x().display());
        to_panel();
        boxes = {demo.controls.start_stop, demo.controls.radio_2d, demo.controls.radio_3d,
                 demo.controls.speed_field, demo.controls.exit};
        const PanelControls::Stops& at = demo.controls.stops;
        stop = {at.start_stop, at.radio_2d, at.radio_3d, at.speed, at.exit};
        first = demo.panel_picture();
        ASSERT_TRUE(moves()) << "the teapot does not move at the start";
    }
    // Locks off again for a case after this one in the same display.
    void TearDown() override { EXPECT_TRUE(set_locks(x(), 0, CHANGE_DEADLINE)); }

    void turn_on(unsigned lock_keys)
    {
        locks = lock_keys;
        ASSERT_TRUE(set_locks(x(), locks, CHANGE_DEADLINE));
        to_panel();
    }

    XConnection& x() { return demo.x; }

    // Keyboard focus on the panel, the pointer on its margin, on no control.
    void to_panel()
    {
        x().focus(demo.panel_window);
        x().move_pointer(demo.panel_window, 1, 1);
    }

    void tap(unsigned long keysym, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            x().tap(keysym);
        }
    }
    void type(const std::string& text) { x().type(text); }
    // Digits and Enter as typed on the keypad with Num Lock on, else as type().
    void type_number(const std::string& text)
    {
        if ((locks & NUM_LOCK) == 0) {
            type(text);
            return;
        }
        for (const char c : text) {
            const unsigned long keysym = c == '\n' ? XK_KP_Enter : XK_KP_0 + (c - '0');
            x().key(keysym, true); // no Shift: with Num Lock on, Shift would make it KP_Insert and the like
            x().key(keysym, false);
        }
    }
    // Shift+Tab as a hand types it: X makes it ISO_Left_Tab on the us keymap.
    void back_tab(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            x().key(XK_Shift_L, true);
            x().tap(XK_Tab);
            x().key(XK_Shift_L, false);
        }
    }
    void with_ctrl(unsigned long keysym)
    {
        x().key(XK_Control_L, true);
        x().tap(keysym);
        x().key(XK_Control_L, false);
    }
    void hold(unsigned long keysym)
    {
        x().key(keysym, true);
        std::this_thread::sleep_for(HOLD_FOR); // the key held as long as a hand might
        x().key(keysym, false);
    }

    // Tabs from the focus on `from` (NONE: no focus) on to `to`, as many as
    // the program's focus stops put between them; as many Shift+Tabs go back.
    int tabs(int from, int to) const
    {
        const int n = demo.controls.stops.count;
        return from == NONE ? stop[to] + 1 : (stop[to] - stop[from] + n) % n;
    }
    // Down presses from the first stop on to `to`, and from `from` on to the
    // last stop: the arrows stop at the ends, wherever the program put them.
    int from_first(int to) const { return stop[to]; }
    int to_last(int from) const { return demo.controls.stops.count - 1 - stop[from]; }
    // The control the tests know at focus stop `index`; NONE for another.
    int control_at(int index) const
    {
        const auto found = std::find(stop.begin(), stop.end(), index);
        return found == stop.end() ? NONE : static_cast<int>(found - stop.begin());
    }

    // Which control shows the focus rectangle in `panel`.
    int focus_in(const Image& panel) const
    {
        int found = NONE;
        for (int c = 0; c < CONTROLS; ++c) {
            if (focus_ring_around(panel, first, boxes[c])) {
                found = found == NONE ? c : SEVERAL;
            }
        }
        return found;
    }

    testing::AssertionResult focus_on(int expected, const std::string& after)
    {
        int seen = NONE;
        if (wait_until([&] { return (seen = focus_in(demo.panel_picture())) == expected; },
                       CHANGE_DEADLINE)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "after " << after << " the focus should be on " << describe(expected)
               << ", but the panel shows it on " << describe(seen);
    }

    // The field's inside as in the first picture: the value 5, not edited.
    // Its rounded corners are left out, which the focus rectangle's own
    // corners come near.
    bool field_as_at_first(const Image& panel) const
    {
        const Box& f = boxes[SPEED];
        for (int py = f.top + CORNER; py <= f.bottom - CORNER; ++py) {
            for (int px = f.left + CORNER; px <= f.right - CORNER; ++px) {
                if (!(panel.at(px, py) == first.at(px, py))) {
                    return false;
                }
            }
        }
        return true;
    }

    testing::AssertionResult moves() { return demo.keeps_moving(); }
    // Stands still, and stays so: keys still on their way would show by then.
    testing::AssertionResult stands_still()
    {
        Image still;
        auto stopped = demo.wait_until_still(&still);
        if (!stopped) {
            return stopped;
        }
        return demo.stays(still, STAYS_FOR);
    }

    testing::AssertionResult ends_with_status_0()
    {
        const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
        if (!status) {
            return testing::AssertionFailure() << "the program did not end";
        }
        if (exit_code(*status) != 0) {
            return testing::AssertionFailure() << "the program ended with status " << exit_code(*status);
        }
        return testing::AssertionSuccess();
    }

    // A click on the panel's margin leaves no control focused.
    void no_focus()
    {
        x().click(demo.panel_window, 1, 1);
        to_panel();
    }

    Demo demo;
    unsigned locks = 0; // the lock keys turned on before the keys of a case
    std::array<Box, CONTROLS> boxes{};
    std::array<int, CONTROLS> stop{}; // each one's place among the focus stops
    Image first;
};

// Each row of the table, by its name there, and what drives it.
using RowCase = std::function<void(KeyTable&)>;

// A row of the table, with the locks on that its keys are typed under.
using RowUnderLocks = std::tuple<std::string, unsigned>;
class KeyTableRow : public KeyTable, public testing::WithParamInterface<RowUnderLocks> {};

const unsigned LOCK_STATES[] = {
    0, NUM_LOCK, CAPS_LOCK, SCROLL_LOCK, NUM_LOCK | CAPS_LOCK, NUM_LOCK | CAPS_LOCK | SCROLL_LOCK,
};

void tab_rows(KeyTable& t)
{
    t.tap(XK_Tab, t.tabs(NONE, START_STOP));
    ASSERT_TRUE(t.focus_on(START_STOP, "Tab from no focus"));
    t.tap(XK_Tab, t.tabs(START_STOP, RADIO_2D));
    ASSERT_TRUE(t.focus_on(RADIO_2D, "Tab on Start / Stop"));
    t.tap(XK_Tab, t.tabs(RADIO_2D, EXIT));
    ASSERT_TRUE(t.focus_on(EXIT, "Tabs on to Exit"));
    t.tap(XK_Tab, t.tabs(EXIT, START_STOP));
    ASSERT_TRUE(t.focus_on(START_STOP, "Tab on Exit (round again)"));
    t.back_tab(t.tabs(EXIT, START_STOP));
    ASSERT_TRUE(t.focus_on(EXIT, "Shift+Tab on Start / Stop (round again)"));
    t.back_tab(t.tabs(SPEED, EXIT));
    ASSERT_TRUE(t.focus_on(SPEED, "Shift+Tab on Exit"));
    t.back_tab(t.tabs(RADIO_3D, SPEED));
    ASSERT_TRUE(t.focus_on(RADIO_3D, "Shift+Tab on Speed"));
    // The field is left with its typed value set, either way.
    t.tap(XK_Tab, t.tabs(RADIO_3D, SPEED));
    t.type("0");
    t.tap(XK_Tab, t.tabs(SPEED, EXIT));
    ASSERT_TRUE(t.focus_on(EXIT, "0 and Tab on Speed"));
    ASSERT_TRUE(t.stands_still()) << "0 then Tab did not set the speed to 0";
    t.back_tab(t.tabs(SPEED, EXIT));
    t.type("4");
    t.back_tab(t.tabs(RADIO_3D, SPEED));
    ASSERT_TRUE(t.focus_on(RADIO_3D, "4 and Shift+Tab on Speed"));
    ASSERT_TRUE(t.moves()) << "4 then Shift+Tab did not set the speed to 4";
    // From no focus Shift+Tab goes to the first stop, not the last.
    t.no_focus();
    t.back_tab();
    t.tap(XK_Tab, t.from_first(START_STOP));
    ASSERT_TRUE(t.focus_on(START_STOP, "Shift+Tab from no focus, then Tabs on from the first stop"));
}

void arrow_rows(KeyTable& t)
{
    t.tap(XK_Down, t.tabs(NONE, START_STOP));
    ASSERT_TRUE(t.focus_on(START_STOP, "Down from no focus"));
    t.tap(XK_Up, t.from_first(START_STOP) + 3);
    t.tap(XK_Down, t.from_first(RADIO_2D));
    ASSERT_TRUE(t.focus_on(RADIO_2D, "Up three times more than the first stop needs, then Down"));
    t.tap(XK_Down, t.tabs(RADIO_2D, SPEED));
    ASSERT_TRUE(t.focus_on(SPEED, "Down to Speed"));
    ASSERT_TRUE(t.field_as_at_first(t.demo.panel_picture())) << "the field reached by Down is being edited";
    // On the field: steps of one, clamped at its limits, the focus staying.
    t.tap(XK_Down, START_SPEED - SPEED_MIN + 1);
    ASSERT_TRUE(t.stands_still()) << "one Down more than the start speed did not reach 0";
    t.tap(XK_Up);
    ASSERT_TRUE(t.moves()) << "Up from 0 (after a Down at 0) did not give 1";
    t.tap(XK_Up, STEPS_TO_THE_TOP);
    t.tap(XK_Down, TOP_TO_BOTTOM);
    ASSERT_TRUE(t.stands_still()) << TOP_TO_BOTTOM << " Downs from the top did not reach 0: Up went past "
                                  << SPEED_MAX;
    ASSERT_TRUE(t.focus_on(SPEED, "the steps"));
    // Once a press, however long it is held.
    t.hold(XK_Up);
    t.tap(XK_Down);
    ASSERT_TRUE(t.stands_still()) << "Up held on 0, then Down, did not come back to 0";
    // A typed value is set first, then stepped.
    t.type("1");
    t.tap(XK_Down);
    ASSERT_TRUE(t.stands_still()) << "1 typed then Down did not give 0";
    // Tab leaves the field; at the last stop Down does nothing, and Up goes
    // back past Exit to the stop above it.
    t.tap(XK_Tab, t.tabs(SPEED, EXIT));
    t.tap(XK_Down, t.to_last(EXIT) + 3);
    t.tap(XK_Up, t.to_last(EXIT) + 1);
    ASSERT_TRUE(t.focus_on(t.control_at(t.stop[EXIT] - 1),
                           "Down from Exit three times more than the last stop needs, then Up past Exit"));
}

void press_rows(KeyTable& t)
{
    t.tap(XK_Tab, t.tabs(NONE, START_STOP));
    t.tap(XK_space);
    ASSERT_TRUE(t.stands_still()) << "Space on Start / Stop did not stop the teapot";
    t.tap(XK_Return);
    ASSERT_TRUE(t.moves()) << "Enter on Start / Stop did not set it going";
    t.hold(XK_space);
    ASSERT_TRUE(t.stands_still()) << "Space held on Start / Stop pressed it more than once";
    t.tap(XK_Return);
    ASSERT_TRUE(t.moves());
    t.tap(XK_Tab, t.tabs(START_STOP, RADIO_2D));
    t.tap(XK_space);
    ASSERT_TRUE(t.demo.wait_for_selected_view(0)) << "Space on 2D";
    t.tap(XK_Tab, t.tabs(RADIO_2D, RADIO_3D));
    t.tap(XK_Return);
    ASSERT_TRUE(t.demo.wait_for_selected_view(1)) << "Enter on 3D";
    // On the field they start an edit, the value selected: a digit replaces it.
    t.tap(XK_Tab, t.tabs(RADIO_3D, SPEED));
    t.tap(XK_space);
    ASSERT_TRUE(wait_until([&] { return !t.field_as_at_first(t.demo.panel_picture()); }, CHANGE_DEADLINE))
        << "Space on Speed did not start an edit";
    t.type("0\n");
    ASSERT_TRUE(t.stands_still()) << "0 typed after Space on Speed did not replace the value";
    t.tap(XK_Return);
    t.type("5\n");
    ASSERT_TRUE(t.moves()) << "5 typed after Enter on Speed did not replace the value";
    t.tap(XK_Tab, t.tabs(SPEED, EXIT));
    t.tap(XK_Return);
    ASSERT_TRUE(t.ends_with_status_0()) << "Enter on Exit";
}

void digit_rows(KeyTable& t)
{
    t.tap(XK_Tab, t.tabs(NONE, SPEED));
    ASSERT_TRUE(t.focus_on(SPEED, "Tabs on to Speed"));
    ASSERT_TRUE(t.field_as_at_first(t.demo.panel_picture())) << "the field reached by Tab is being edited";
    t.type_number("0\n");
    ASSERT_TRUE(t.stands_still()) << "0 and Enter";
    t.type("7");
    t.tap(XK_Escape);
    ASSERT_TRUE(t.stands_still()) << "7 and Esc set the speed";
    ASSERT_TRUE(t.demo.process.running()) << "Esc in the panel ended the program";
    t.type("3\t");
    t.tap(XK_Tab, t.tabs(SPEED, EXIT) - 1);
    ASSERT_TRUE(t.focus_on(EXIT, "3 and Tab"));
    ASSERT_TRUE(t.moves()) << "3 and Tab";
    t.back_tab(t.tabs(SPEED, EXIT));
    t.type("0");
    t.back_tab(t.tabs(RADIO_3D, SPEED));
    ASSERT_TRUE(t.focus_on(RADIO_3D, "0 and Shift+Tab"));
    ASSERT_TRUE(t.stands_still()) << "0 and Shift+Tab";
    t.tap(XK_Tab, t.tabs(RADIO_3D, SPEED));
    t.type_number(std::to_string(SPEED_MAX * 10 + 9) + "\n"); // clamped to the top
    t.tap(XK_Down, TOP_TO_BOTTOM);
    ASSERT_TRUE(t.stands_still()) << SPEED_MAX * 10 + 9 << " was not clamped to " << SPEED_MAX;
}

void undo_rows(KeyTable& t)
{
    t.tap(XK_Tab, t.tabs(NONE, SPEED));
    t.type("0\n");
    ASSERT_TRUE(t.stands_still());
    // Typed over the selected 0: one Ctrl+Z brings the 0 back.
    t.type("7");
    t.with_ctrl(XK_z);
    t.tap(XK_Return);
    ASSERT_TRUE(t.stands_still()) << "7, Ctrl+Z and Enter over 0 set 7";
    t.type("7");
    t.with_ctrl(XK_z);
    t.with_ctrl(XK_y);
    t.tap(XK_Return);
    ASSERT_TRUE(t.moves()) << "7, Ctrl+Z, Ctrl+Y and Enter over 0 did not set 7";
    // Over the 7: after Ctrl+Z the field holds 7 again, not nothing, so a
    // minus in front makes it -7, clamped to 0 (an empty field would keep 7).
    t.type("1");
    t.with_ctrl(XK_z);
    t.tap(XK_Home);
    t.type("-\n");
    ASSERT_TRUE(t.stands_still()) << "1, Ctrl+Z, Home, - and Enter over 7 did not give -7";
    t.type("6");
    t.with_ctrl(XK_z);
    t.x().key(XK_Control_L, true);
    t.x().tap(XK_Z); // with Shift: redo
    t.x().key(XK_Control_L, false);
    t.tap(XK_Return);
    ASSERT_TRUE(t.moves()) << "6, Ctrl+Z, Ctrl+Shift+Z and Enter over 0 did not set 6";
}

// The desktop's CLIPBOARD and PRIMARY selections, owned by a window of the
// test's own on a connection of its own, each given as `text` to whoever
// asks, as a desktop's text editor gives them.
class DesktopSelections {
  public:
    explicit DesktopSelections(const std::string& text) : text(text)
    {
        Display* dpy = own.display();
        window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
        for (const Atom selection : {XInternAtom(dpy, "CLIPBOARD", False), XA_PRIMARY}) {
            XSetSelectionOwner(dpy, selection, window, CurrentTime);
        }
        XSync(dpy, False);
        server = std::thread([this] { serve(); });
    }
    ~DesktopSelections()
    {
        done = true;
        server.join();
        XDestroyWindow(own.display(), window);
        XSync(own.display(), False);
    }
    DesktopSelections(const DesktopSelections&) = delete;
    DesktopSelections& operator=(const DesktopSelections&) = delete;

    bool owned() const
    {
        return XGetSelectionOwner(own.display(), XA_PRIMARY) == window &&
               XGetSelectionOwner(own.display(), XInternAtom(own.display(), "CLIPBOARD", False)) == window;
    }

  private:
    void serve()
    {
        Display* dpy = own.display();
        const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
        while (!done) {
            if (XPending(dpy) == 0) {
                std::this_thread::sleep_for(10ms); // polled: the loop ends when the test does
                continue;
            }
            XEvent e{};
            XNextEvent(dpy, &e);
            if (e.type != SelectionRequest) {
                continue;
            }
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            reply.xselection.property = None;
            if (r.target == utf8 || r.target == XA_STRING) {
                const Atom property = r.property != None ? r.property : r.target;
                XChangeProperty(dpy, r.requestor, property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
                reply.xselection.property = property;
            }
            XSendEvent(dpy, r.requestor, False, 0, &reply);
            XFlush(dpy);
        }
    }

    XConnection own;
    Window window = 0;
    std::string text;
    std::atomic<bool> done{false};
    std::thread server;
};

// The desktop's clipboard and primary selection hold 0: neither Ctrl+V nor
// the middle button puts it in the field, which keeps its 5.
void paste_rows(KeyTable& t)
{
    const DesktopSelections desktop("0");
    ASSERT_TRUE(desktop.owned()) << "the test's window does not own CLIPBOARD and PRIMARY";
    t.tap(XK_Tab, t.tabs(NONE, SPEED));
    t.tap(XK_Return); // editing, the value selected
    t.with_ctrl(XK_v);
    t.tap(XK_Return);
    ASSERT_TRUE(t.moves()) << "Ctrl+V put the desktop's clipboard in the field";
    const Box& field = t.demo.controls.speed_field;
    t.tap(XK_Return);
    t.x().click(t.demo.panel_window, (field.left + field.right) / 2, (field.top + field.bottom) / 2, 2);
    t.tap(XK_End);
    t.tap(XK_Return);
    ASSERT_TRUE(t.moves()) << "the middle button put the desktop's primary selection in the field";
}

const std::map<std::string, RowCase>& row_cases()
{
    static const std::map<std::string, RowCase> cases = {
        {"Tab, Shift+Tab", tab_rows},
        {"Up, Down", arrow_rows},
        {"Space, Enter", press_rows},
        {"digits in the Speed field", digit_rows},
        {"Ctrl+Z, Ctrl+Y in the Speed field", undo_rows},
        {"Ctrl+V, middle button in the Speed field", paste_rows},
    };
    return cases;
}

std::vector<std::string> table_rows()
{
    return usage_table_names(DEMO_SOURCE_DIR, "panel_keys");
}

TEST_P(KeyTableRow, DoesWhatTheRowSays)
{
    const auto& [row, lock_keys] = GetParam();
    const auto found = row_cases().find(row);
    ASSERT_NE(found, row_cases().end())
        << "no case drives the row \"" << row << "\" of data/usage.txt's panel_keys table";
    turn_on(lock_keys);
    SCOPED_TRACE("with " + lock_names(lock_keys) + " on");
    found->second(*this);
}

// The row's name alone without locks, as before there were lock cases.
std::string row_case_name(const testing::TestParamInfo<RowUnderLocks>& info)
{
    const unsigned lock_keys = std::get<1>(info.param);
    std::string name = std::get<0>(info.param);
    if (lock_keys != 0) {
        std::string locks = lock_names(lock_keys);
        for (size_t plus = locks.find(" + "); plus != std::string::npos; plus = locks.find(" + ")) {
            locks.replace(plus, 3, " and ");
        }
        name += " with " + locks;
    }
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyTableRow,
                         testing::Combine(testing::ValuesIn(table_rows()), testing::ValuesIn(LOCK_STATES)),
                         row_case_name);

TEST(KeyTableCases, EachIsARowOfTheTable)
{
    const std::vector<std::string> rows = table_rows();
    ASSERT_FALSE(rows.empty()) << "no panel_keys table in data/usage.txt";
    for (const auto& [row, drive] : row_cases()) {
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end())
            << "the case \"" << row << "\" drives no row of the table: the row was renamed or removed";
    }
}

// The arrows once wrapped round from Start / Stop to Exit: a run of Up
// presses ended the program.
TEST_F(KeyTable, NoRunOfUpPressesReachesExit)
{
    tap(XK_Tab, tabs(NONE, RADIO_2D));
    tap(XK_Up, from_first(RADIO_2D) + 1);
    tap(XK_Down, from_first(START_STOP));
    tap(XK_space);
    ASSERT_TRUE(stands_still()) << "Ups from 2D past the first stop, Downs to Start / Stop, Space: no press";
    ASSERT_TRUE(demo.process.running()) << "Ups from 2D past the first stop ended the program";
    tap(XK_Tab, tabs(START_STOP, SPEED));
    tap(XK_Up, 4);
    tap(XK_space);
    tap(XK_Escape);
    tap(XK_Up, 20);
    back_tab(tabs(START_STOP, SPEED));
    tap(XK_Up, 20);
    tap(XK_Down, from_first(START_STOP));
    tap(XK_space);
    ASSERT_TRUE(moves()) << "Up twenty times on Start / Stop, Downs back to it, Space: no press";
    ASSERT_TRUE(demo.process.running()) << "a run of Up presses ended the program";
}

// Shift+Tab on the us keymap comes as ISO_Left_Tab, which freeglut alone
// drops.
TEST_F(KeyTable, ShiftTabOnTheUsKeymapMovesTheFocusBack)
{
    Display* dpy = x().display();
    const KeyCode tab = XKeysymToKeycode(dpy, XK_Tab);
    ASSERT_EQ(XkbKeycodeToKeysym(dpy, tab, 0, 1), XK_ISO_Left_Tab)
        << "the display's keymap is not the us one";
    tap(XK_Tab, tabs(NONE, RADIO_3D));
    ASSERT_TRUE(focus_on(RADIO_3D, "Tabs on to 3D"));
    back_tab(tabs(RADIO_2D, RADIO_3D));
    ASSERT_TRUE(focus_on(RADIO_2D, "Shift+Tab on 3D"));
    tap(XK_space);
    EXPECT_TRUE(demo.wait_for_selected_view(0)) << "Space after Shift+Tab from 3D";
}

// With every lock on, the keymap changed under the program several times:
// whole keymaps by setxkbmap, then the modifier map as `xmodmap -e "add mod3
// = Scroll_Lock"` changes it, and Tab moved to another key each time as
// `xmodmap -e "keycode N = Tab ISO_Left_Tab"` does. No change hangs it, and
// Shift+Tab, then Shift with the key that is Tab now, moves the focus back.
TEST_F(KeyTable, ShiftTabWithLocksOnFollowsTheKeymapAsItChanges)
{
    turn_on(NUM_LOCK | CAPS_LOCK | SCROLL_LOCK);
    Display* dpy = x().display();
    const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
    // Keys of two levels, as Tab is: a function key keeps its own type of
    // levels when remapped, one in which Shift gives no second keysym.
    const KeySym new_tabs[] = {XK_grave, XK_backslash, XK_slash};
    std::vector<KeyCode> codes;
    for (const KeySym k : new_tabs) {
        codes.push_back(XKeysymToKeycode(dpy, k)); // before the test's Xlib sees the keymap change
    }
    tap(XK_Tab, tabs(NONE, RADIO_3D));
    ASSERT_TRUE(focus_on(RADIO_3D, "Tabs on to 3D"));
    // Back to the keymap the test started with last, so the keycodes above hold.
    for (const std::string layout : {"de", "us"}) {
        const ShellResult loaded = run_shell("setxkbmap -layout " + layout + " 2>&1");
        ASSERT_EQ(loaded.status, 0) << "setxkbmap -layout " << layout << ": " << loaded.output;
        // A new keymap gives Scroll Lock no modifier again.
        ASSERT_TRUE(set_locks(x(), NUM_LOCK | CAPS_LOCK | SCROLL_LOCK, CHANGE_DEADLINE))
            << "after setxkbmap -layout " << layout;
        tap(XK_Tab, tabs(RADIO_3D, SPEED));
        ASSERT_TRUE(focus_on(SPEED, "Tab on 3D after setxkbmap -layout " + layout));
        back_tab(tabs(RADIO_3D, SPEED));
        ASSERT_TRUE(focus_on(RADIO_3D, "Shift+Tab on Speed after setxkbmap -layout " + layout));
    }
    int at = RADIO_3D;
    for (const KeyCode code : codes) {
        ASSERT_NE(code, 0) << "the keymap lacks a key to make Tab";
        XModifierKeymap* map = XGetModifierMapping(dpy);
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(
            wait_until([&] { return XSetModifierMapping(dpy, map) == MappingSuccess; }, CHANGE_DEADLINE))
            << "the server kept refusing the modifier map (busy)";
        XFreeModifiermap(map);
        KeySym tab[] = {XK_Tab, XK_ISO_Left_Tab};
        XChangeKeyboardMapping(dpy, code, 2, tab, 1);
        XSync(dpy, False);
        // A key after the change, handled: the program has taken the new keymap.
        tap(XK_Tab, tabs(at, EXIT));
        ASSERT_TRUE(focus_on(EXIT, "Tabs on to Exit after keycode " + std::to_string(code) + " became Tab"));
        // Back as many stops as the program's layout puts between Speed and Exit.
        const int back = tabs(SPEED, EXIT);
        XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
        for (int i = 0; i < back; ++i) {
            XTestFakeKeyEvent(dpy, code, True, CurrentTime);
            XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        }
        XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
        XFlush(dpy);
        ASSERT_TRUE(focus_on(SPEED, "Shift with keycode " + std::to_string(code) + ", now Tab, pressed " +
                                        std::to_string(back) + " times on Exit"));
        at = SPEED;
    }
    ASSERT_TRUE(set_locks(x(), NUM_LOCK | CAPS_LOCK | SCROLL_LOCK, CHANGE_DEADLINE)) << "the locks went off";
}

// `xmodmap -e "clear lock" -e "keycode 66 = Tab"` while the program runs,
// done with the same requests: the key that was Caps Lock, now Tab, held
// for two seconds moves the focus once, from 2D to 3D (a group's buttons are
// neighbouring stops, wherever the program puts the group).
TEST_F(KeyTable, HeldKeyActsOnceAfterTheModifiersAreRemapped)
{
    Display* dpy = x().display();
    tap(XK_Tab, tabs(NONE, RADIO_2D));
    ASSERT_TRUE(focus_on(RADIO_2D, "Tabs on to 2D"));
    XModifierKeymap* map = XGetModifierMapping(dpy);
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < map->max_keypermod; ++i) {
        map->modifiermap[LockMapIndex * map->max_keypermod + i] = 0;
    }
    ASSERT_TRUE(wait_until([&] { return XSetModifierMapping(dpy, map) == MappingSuccess; }, CHANGE_DEADLINE))
        << "X kept refusing a modifier map without Lock (a key held down?)";
    XFreeModifiermap(map);
    KeySym tab = XK_Tab;
    XChangeKeyboardMapping(dpy, CAPS_LOCK_KEYCODE, 1, &tab, 1);
    XSync(dpy, False);
    to_panel();

    // Every change of the focus while the key is down is counted: Tab goes
    // round, so where it ends alone would not tell one move from six.
    XTestFakeKeyEvent(dpy, CAPS_LOCK_KEYCODE, True, CurrentTime);
    XFlush(dpy);
    int moves = 0;
    int last = RADIO_2D;
    const auto until = std::chrono::steady_clock::now() + HOLD_FOR;
    while (std::chrono::steady_clock::now() < until) {
        const int now = focus_in(demo.panel_picture());
        if (now != last) {
            ++moves;
            last = now;
        }
    }
    XTestFakeKeyEvent(dpy, CAPS_LOCK_KEYCODE, False, CurrentTime);
    XFlush(dpy);
    EXPECT_EQ(moves, 1) << "the remapped key, held for 2 s, moved the focus " << moves << " times";
    ASSERT_TRUE(focus_on(RADIO_3D, "the remapped key held for 2 s on 2D"));
    // Nothing more comes of it: Up then Space choose 2D.
    tap(XK_Up);
    tap(XK_space);
    EXPECT_TRUE(demo.wait_for_selected_view(0)) << "the remapped key moved the focus on after its release";
}

} // namespace
