// Shared set-up for the panel library's tests: GLUT and a main window, the
// demo's own panel (or one a test builds), XTest input aimed at its controls,
// and a log of the callbacks with the live variable's value at each call.
#pragma once

#include "geometry.h"
#include "wait.h"
#include "x11.h"

// The program's ids and limits; build_demo_panel calls its build_panel.
#include "controls.h"

#include <GL/glui.h>
#include <GL/glui_testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using glui_testing::Part;

// The library's rectangle as the tests' box of pixels.
inline Box to_box(const glui_testing::Rect& r)
{
    return {r.x, r.y, r.x + r.w - 1, r.y + r.h - 1};
}

struct Call {
    int id;
    int live; // the watched live variable when the callback ran
};

// Every callback in these tests records here.
void record_call(int id);
extern std::vector<Call> calls;
extern const int* watched; // read by record_call, may be null

std::vector<int> call_ids();

// Whether the callbacks' ids are `expected`; a failure names the first call
// that differs and both counts, not the whole lists.
testing::AssertionResult calls_are(const std::vector<int>& expected);

class PanelTest : public testing::Test {
  protected:
    PanelTest();
    void SetUp() override;
    void TearDown() override;

    // A panel titled uniquely for this test at (x, y); the main window stays current.
    GLUI* new_panel(int x = 100, int y = 100);
    // The demo's panel, built by the program's own build_panel with every
    // callback going to record_call; its controls are then found by the
    // program's ids. Exit doubles as the sentinel of click_exit_and_wait().
    void build_demo_panel();
    // Waits until the panel window is mapped, drawn and found on the X side.
    void show();
    // The demo's panel built, shown and given the keyboard focus, with the
    // speed as the variable record_call reads.
    void show_demo_panel_watching_speed();

    // The panel's focus stops in the order Tab visits them: its controls in
    // the order added, but for separators and radio groups (a group's
    // buttons are the stops). Tests count Tabs from here, so a control the
    // program adds moves their counts with it.
    std::vector<const GLUI_Control*> focus_stops() const;
    // Where `control` is among the stops, 0 the first; a failure names it.
    int stop_index(const GLUI_Control* control) const;
    // Tabs from no focus on to `control`, one a stop.
    void tabs_to(const GLUI_Control* control);

    void pump_events();
    // Runs GLUT's loop until `cond` holds or `deadline` has passed; the
    // result says what it waited for, `what`, and for how long.
    testing::AssertionResult wait(const std::string& what, const std::function<bool()>& cond,
                                  std::chrono::milliseconds deadline = 10s);

    // Where `control` (or a part of it) was drawn in the panel's latest frame.
    Box rect(const GLUI_Control* control, Part part = Part::whole);
    void move_to(const GLUI_Control* control, Part part = Part::whole);
    void click(const GLUI_Control* control, Part part = Part::whole);
    void focus_panel();
    void type(const std::string& text); // characters as XTest key taps
    void tap(unsigned long keysym);     // one XTest tap
    // Clicks Exit (or whichever button a test's own panel puts in
    // exit_button) and waits for its callback, so that everything sent
    // before has been handled; returns false at the deadline.
    testing::AssertionResult click_exit_and_wait(std::chrono::milliseconds deadline = 10s);
    // A region of the panel window as the screen shows it.
    Image pixels(const Box& r);
    // Waits until the region's picture differs from `before`.
    testing::AssertionResult wait_for_change(const Box& r, const Image& before);
    testing::AssertionResult wait_for_drawn(long frames); // until more than `frames` frames have run

    XConnection x;
    int main_window = 0;
    GLUI* panel = nullptr;
    Window xwin = 0;
    GLUI_Button* start = nullptr;
    GLUI_RadioGroup* radio = nullptr;
    GLUI_RadioButton* r2d = nullptr;
    GLUI_RadioButton* r3d = nullptr;
    GLUI_Spinner* spinner = nullptr;
    GLUI_Button* exit_button = nullptr;
    int& view_mode; // the program's live variables, which the demo's panel writes
    int& speed;
    std::string title;
};

// The main window's keyboard handler counts here, to show that keys typed in
// the panel never reach it.
extern int main_window_keys;
