// The keyboard under each real window manager of the table (openbox,
// xfwm4): at start the main window has it, so the first keys a user types
// act there, and the panel, opened last, does not take it; a click on the
// panel gives it the keyboard and its focus to the control hit, which the
// keys after it prove; the focus rectangle shows once a key follows a
// click, never for the click.
#include "demo.h"
#include "window_manager.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int FIELD_CORNER = 3; // the field's rounded corners, which the look at its inside leaves out

// The window titled as the program names its windows that holds X's input
// focus, itself or inside its frame; "another window" or "none" otherwise.
std::string focus_holder(Display* dpy, const Demo& demo)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    if (focus == None || focus == PointerRoot) {
        return "none";
    }
    const Window frame = frame_of(dpy, focus);
    if (demo.main_window != 0 && frame == frame_of(dpy, demo.main_window)) {
        return "GLUT test";
    }
    if (demo.panel_window != 0 && frame == frame_of(dpy, demo.panel_window)) {
        return "GLUI test";
    }
    return "another window";
}

// Each case under one window manager, started before the program.
class UnderWindowManager : public testing::Test {
  protected:
    void start_under(const WindowManagerKind& kind)
    {
        // Windows come and go under a window manager: a question about one
        // that has just gone must not end the test.
        XSetErrorHandler(ignore_x_error);
        wm.emplace(watcher, kind);
        demo.emplace();
    }

    testing::AssertionResult focus_on(const std::string& title, const std::string& when)
    {
        std::string holder;
        if (wait_until([&] { return (holder = focus_holder(watcher.display(), *demo)) == title; },
                       CHANGE_DEADLINE)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << when << ", X's keyboard focus should be on \"" << title << "\", not on " << holder;
    }

    XConnection watcher; // the test's own, for the window manager
    std::optional<WindowManager> wm;
    std::optional<Demo> demo;
};

class AtStart : public UnderWindowManager, public testing::WithParamInterface<WindowManagerKind> {
  protected:
    void SetUp() override { start_under(GetParam()); }
};

TEST_P(AtStart, TheMainWindowHasTheKeyboardAndAClickGivesItToThePanel)
{
    Demo& d = *demo;
    const std::string wm_name = wm->name();
    const auto main_window = d.x.wait_for_window("GLUT test", SHOW_DEADLINE);
    ASSERT_TRUE(main_window.has_value()) << "no \"GLUT test\" window";
    d.main_window = *main_window;
    const auto panel_window = d.x.wait_for_window("GLUI test", SHOW_DEADLINE);
    ASSERT_TRUE(panel_window.has_value()) << "no \"GLUI test\" window";
    d.panel_window = *panel_window;
    ASSERT_TRUE(wm->manages(d.main_window)) << wm_name << " does not manage the main window";
    ASSERT_TRUE(wm->manages(d.panel_window)) << wm_name << " does not manage the panel";
    // How the panel tells a window manager so: opened at no user's action
    // (EWMH), and taking the keyboard when given it (ICCCM).
    EXPECT_EQ(window_list_property(watcher.display(), d.panel_window, "_NET_WM_USER_TIME"),
              std::vector<unsigned long>{0})
        << "the panel's _NET_WM_USER_TIME";
    XWMHints* hints = XGetWMHints(watcher.display(), d.panel_window);
    ASSERT_NE(hints, nullptr) << "the panel has no WM_HINTS";
    EXPECT_TRUE((hints->flags & InputHint) != 0 && hints->input == True)
        << "the panel's WM_HINTS input is not True";
    XFree(hints);

    // Typed at once, with no click and no focus set by the test.
    d.x.tap(XK_r);
    EXPECT_TRUE(wait_for_camera(d, Camera{false}))
        << "r typed right after start did not reach the main window";
    EXPECT_TRUE(focus_on("GLUT test", "at start, with both windows open"));

    // The panel's controls, with the pointer over the main window: each
    // window manager, at its defaults, gives the focus by a click, not by
    // the pointer.
    ASSERT_TRUE(d.wait_for_panel());
    EXPECT_TRUE(d.wait_for_selected_view(0)) << "the panel's radio buttons did not follow r";
    d.x.click(d.panel_window, 1, 1); // its margin, on no control
    ASSERT_TRUE(focus_on("GLUI test", "after a click on the panel"));
    // From no control, Tabs to Start / Stop and Space on it.
    for (int i = 0; i <= d.controls.stops.start_stop; ++i) {
        d.x.tap(XK_Tab);
    }
    d.x.tap(XK_space);
    EXPECT_TRUE(d.wait_until_still())
        << "Tab and Space typed after a click on the panel did not stop the teapot";
    d.tap_main(XK_Escape);
    const auto status = d.process.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "Esc in the main window did not end the program";
    EXPECT_EQ(exit_code(*status), 0);
}

std::string wm_case_name(const testing::TestParamInfo<WindowManagerKind>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, AtStart, testing::ValuesIn(WINDOW_MANAGERS), wm_case_name);

// What a case clicks, and the controls the focus is on: the keyboard's
// stops, but for the spinner's arrows, which give theirs to its field.
enum class Part { start_stop, radio_2d, radio_3d, speed_field, speed_down, speed_up, exit };
const char* const PART_NAMES[] = {"Start / Stop",
                                  "2D",
                                  "3D",
                                  "the Speed field",
                                  "the Speed field's down arrow",
                                  "the Speed field's up arrow",
                                  "Exit"};

// What the keys after a click are seen to do.
enum class Seen {
    nothing,           // nothing to see: the next step shows it
    field_changed,     // the field shows another value than the 5 of the start
    field_as_at_start, // it shows 5 again, not being edited
    view_2d,           // the panel shows 2D selected
    view_3d,
    still, // the teapot stands still
    moving,
    exit_0, // the program ends with status 0
};

// A key, and where it leaves the focus: Tab and Shift+Tab (XK_ISO_Left_Tab,
// typed as Shift and Tab), and Up and Down between two stops, are tapped as
// often as the program's focus stops put between the focus before and `to`;
// any other key once.
struct Key {
    unsigned long keysym;
    Part to;
};

struct Step {
    std::vector<Key> keys;
    Seen seen;
};

struct ClickCase {
    const char* name;
    Part clicked;
    Seen after_click;
    std::vector<Step> steps; // the first shows the focus rectangle, and never ends the program
};

void PrintTo(const ClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClickThenKeys : public UnderWindowManager,
                      public testing::WithParamInterface<std::tuple<WindowManagerKind, ClickCase>> {
  protected:
    void SetUp() override
    {
        start_under(std::get<0>(GetParam()));
        ASSERT_TRUE(demo->wait_until_shown());
        ASSERT_TRUE(demo->wait_for_panel());
        first = demo->panel_picture();
    }

    const Box& box(Part p) const
    {
        const PanelControls& c = demo->controls;
        const Box* boxes[] = {&c.start_stop, &c.radio_2d, &c.radio_3d, &c.speed_field,
                              &c.speed_down, &c.speed_up, &c.exit};
        return *boxes[static_cast<int>(p)];
    }

    // Where the focus goes among the stops: an arrow's is its field's.
    int stop_of(Part p) const
    {
        const PanelControls::Stops& s = demo->controls.stops;
        switch (p) {
        case Part::start_stop:
            return s.start_stop;
        case Part::radio_2d:
            return s.radio_2d;
        case Part::radio_3d:
            return s.radio_3d;
        case Part::exit:
            return s.exit;
        default:
            return s.speed;
        }
    }

    void press(const Key& k, Part* at)
    {
        const int n = demo->controls.stops.count;
        int times = 1;
        if (k.keysym == XK_Tab) {
            times = (stop_of(k.to) - stop_of(*at) + n) % n;
        } else if (k.keysym == XK_ISO_Left_Tab) {
            times = (stop_of(*at) - stop_of(k.to) + n) % n;
        } else if ((k.keysym == XK_Up || k.keysym == XK_Down) && stop_of(k.to) != stop_of(*at)) {
            times = std::abs(stop_of(k.to) - stop_of(*at)); // an arrow on the field steps it instead
        }
        for (int i = 0; i < times; ++i) {
            if (k.keysym == XK_ISO_Left_Tab) {
                demo->x.key(XK_Shift_L, true);
                demo->x.tap(XK_Tab);
                demo->x.key(XK_Shift_L, false);
            } else {
                demo->x.tap(k.keysym);
            }
        }
        *at = k.to;
    }

    // The field's inside, its rounded corners left out, as in the first picture.
    bool field_as_at_first(const Image& panel) const
    {
        const Box& f = demo->controls.speed_field;
        for (int py = f.top + FIELD_CORNER; py <= f.bottom - FIELD_CORNER; ++py) {
            for (int px = f.left + FIELD_CORNER; px <= f.right - FIELD_CORNER; ++px) {
                if (!(panel.at(px, py) == first.at(px, py))) {
                    return false;
                }
            }
        }
        return true;
    }

    testing::AssertionResult panel_shows(bool field_at_first, const char* what)
    {
        if (wait_until([&] { return field_as_at_first(demo->panel_picture()) == field_at_first; },
                       CHANGE_DEADLINE)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "the field never showed " << what;
    }

    testing::AssertionResult seen(Seen s)
    {
        switch (s) {
        case Seen::nothing:
            return testing::AssertionSuccess();
        case Seen::field_changed:
            return panel_shows(false, "a value other than the 5 of the start");
        case Seen::field_as_at_start:
            return panel_shows(true, "the 5 of the start again, not edited");
        case Seen::view_2d:
            return demo->wait_for_selected_view(0);
        case Seen::view_3d:
            return demo->wait_for_selected_view(1);
        case Seen::still:
            return demo->wait_until_still();
        case Seen::moving:
            return demo->keeps_moving();
        case Seen::exit_0: {
            const auto status = demo->process.wait_exit(CHANGE_DEADLINE);
            if (!status) {
                return testing::AssertionFailure() << "the program did not end";
            }
            if (exit_code(*status) != 0) {
                return testing::AssertionFailure() << "the program ended with status " << exit_code(*status);
            }
            return testing::AssertionSuccess();
        }
        }
        return testing::AssertionFailure() << "no such outcome";
    }

    // The focus rectangle is around `p` in the panel's picture now; for a
    // part of the spinner, around its field.
    testing::AssertionResult ring_on(Part p, const std::string& when)
    {
        const Part control = stop_of(p) == demo->controls.stops.speed ? Part::speed_field : p;
        if (wait_until([&] { return focus_ring_around(demo->panel_picture(), first, box(control)); },
                       CHANGE_DEADLINE)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << when << ", no focus rectangle around " << PART_NAMES[int(control)];
    }

    Image first; // the panel before any click: no focus rectangle, 3D, speed 5
};

TEST_P(ClickThenKeys, TheKeysActOnTheControlClicked)
{
    const ClickCase& c = std::get<1>(GetParam());
    demo->click_panel(box(c.clicked)); // the pointer then goes back over the main window
    ASSERT_TRUE(focus_on("GLUI test", std::string("after a click on ") + PART_NAMES[int(c.clicked)]));
    ASSERT_TRUE(seen(c.after_click)) << "after a click on " << PART_NAMES[int(c.clicked)];
    // A click draws no focus rectangle: no control's band has changed.
    const Image clicked = demo->panel_picture();
    for (Part p : {Part::start_stop, Part::radio_2d, Part::radio_3d, Part::speed_field, Part::exit}) {
        EXPECT_FALSE(focus_ring_around(clicked, first, box(p)))
            << "a click on " << PART_NAMES[int(c.clicked)] << " drew a focus rectangle around "
            << PART_NAMES[int(p)];
    }
    Part at = c.clicked;
    bool first_step = true;
    for (const Step& step : c.steps) {
        std::string keys;
        for (const Key& k : step.keys) {
            press(k, &at);
            keys += std::string(keys.empty() ? "" : ", ") + XKeysymToString(k.keysym);
        }
        const std::string after = "after " + keys + " following a click on " + PART_NAMES[int(c.clicked)];
        ASSERT_TRUE(seen(step.seen)) << after;
        if (first_step) {
            // Keys shown the focus from then on, wherever it is.
            ASSERT_TRUE(ring_on(at, after));
            first_step = false;
        }
    }
    if (demo->process.running()) {
        demo->tap_main(XK_Escape);
        EXPECT_TRUE(seen(Seen::exit_0)) << "Esc in the main window";
    }
}

const Key TAB_TO_EXIT{XK_Tab, Part::exit};
const Key SPACE_ON_EXIT{XK_space, Part::exit};

const ClickCase CLICK_CASES[] = {
    // 5 to 6; Down steps the field back to 5, and Tab goes on from Speed.
    ClickCase{"up_arrow",
              Part::speed_up,
              Seen::field_changed,
              {{{{XK_Down, Part::speed_field}}, Seen::field_as_at_start},
               {{TAB_TO_EXIT, SPACE_ON_EXIT}, Seen::exit_0}}},
    ClickCase{"down_arrow",
              Part::speed_down,
              Seen::field_changed,
              {{{{XK_Up, Part::speed_field}}, Seen::field_as_at_start},
               {{{XK_ISO_Left_Tab, Part::radio_2d}, {XK_space, Part::radio_2d}}, Seen::view_2d}}},
    // The click starts an edit; Down ends it and steps, Up steps back.
    ClickCase{"field",
              Part::speed_field,
              Seen::nothing,
              {{{{XK_Down, Part::speed_field}}, Seen::field_changed},
               {{{XK_Up, Part::speed_field}}, Seen::field_as_at_start},
               {{TAB_TO_EXIT, SPACE_ON_EXIT}, Seen::exit_0}}},
    ClickCase{"radio_2d",
              Part::radio_2d,
              Seen::view_2d,
              {{{{XK_Down, Part::radio_3d}, {XK_space, Part::radio_3d}}, Seen::view_3d}}},
    ClickCase{"radio_3d",
              Part::radio_3d,
              Seen::view_3d,
              {{{{XK_Up, Part::radio_2d}, {XK_space, Part::radio_2d}}, Seen::view_2d}}},
    // Space first: the rectangle shows for a key that does not move the focus.
    ClickCase{"start_stop",
              Part::start_stop,
              Seen::still,
              {{{{XK_space, Part::start_stop}}, Seen::moving},
               {{{XK_Down, Part::radio_2d}, {XK_space, Part::radio_2d}}, Seen::view_2d}}}};

INSTANTIATE_TEST_SUITE_P(Clicks, ClickThenKeys,
                         testing::Combine(testing::ValuesIn(WINDOW_MANAGERS), testing::ValuesIn(CLICK_CASES)),
                         [](const testing::TestParamInfo<std::tuple<WindowManagerKind, ClickCase>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
