// Where the control panel's controls are: as the program reports them when a
// test asks (the panel library's GLUI_TESTING_LAYOUT), which is how the
// end-to-end tests find what they click, and as a user's eye finds them in a
// capture, from the shapes its pixels make, for the tests of the layout.
#pragma once

#include "image.h"

#include <optional>
#include <string>
#include <vector>

// Every control of the panel as a box in the panel window's pixels.
struct PanelControls {
    Box start_stop;  // the wide button at the top
    Box radio_2d;    // the upper radio circle
    Box radio_3d;    // the lower radio circle
    Box speed_field; // the spinner's text field
    Box speed_down;  // the spinner's arrow whose triangle points down
    Box speed_up;    // the spinner's arrow whose triangle points up
    Box exit;        // the wide button at the bottom

    // Where each of the above is among the panel's focus stops, 0 the first:
    // the program's controls in the order it added them, but for separators
    // and radio groups (a group's buttons are the stops). Keyboard tests
    // count Tabs from these, so a control added moves the counts with it.
    struct Stops {
        int start_stop = 0;
        int radio_2d = 0;
        int radio_3d = 0;
        int speed = 0;
        int exit = 0;
        int count = 0; // stops in all
    } stops{};
};

// One line of the layout the program reports: a drawn part of a control.
struct ReportedPart {
    std::string kind; // button, separator, radiogroup, radiobutton, spinner
    int id = -1;      // the control's id, as the program gave it
    int part = 0;     // glui_testing::Part as a number, 0 the whole
    Box box{};        // in the panel window's pixels
    std::string name; // the label
};

// While one lives, programs started from this process report their panel's
// layout to a file of its own (GLUI_TESTING_LAYOUT in the environment).
class LayoutFile {
  public:
    LayoutFile();
    ~LayoutFile();
    LayoutFile(const LayoutFile&) = delete;
    LayoutFile& operator=(const LayoutFile&) = delete;
    // The latest layout written; empty before the panel's first frame.
    std::vector<ReportedPart> read() const;

  private:
    std::string path;
};

// The controls the tests know (PanelControls), by the program's ids: the
// two buttons, the view choice's buttons in the order of their values, the
// spinner's parts. On failure `why` says what was expected and found.
std::optional<PanelControls> controls_from_layout(const std::vector<ReportedPart>& layout,
                                                  std::string* why = nullptr);

// Each control of the layout that PanelControls has no place for, as
// `kind id "name"`; separators are known.
std::vector<std::string> unknown_controls(const std::vector<ReportedPart>& layout);

// The capture with every pixel outside the reported boxes of the controls
// PanelControls holds painted its background colour, so the eye below looks
// only where the program says they are, whatever else the panel has.
Image only_known_controls(const Image& panel, const std::vector<ReportedPart>& layout);

// Reads the layout from a capture taken while the pointer is elsewhere (a
// hovered control changes its colours). The background is the commonest
// colour; every other patch of connected pixels is a control, a label
// letter or a separator, told apart by size and place: wide bars are the two
// buttons, small squares on the left the radio circles, small squares on the
// right the spinner's arrows (told apart by which way their dark triangle
// points), and the one mid-sized oblong the field. On failure, `why` says
// what did not fit.
std::optional<PanelControls> find_controls(const Image& panel, std::string* why = nullptr);

// Whether `panel` shows the focus rectangle around `control`, the panel's
// mark of where the keyboard acts, drawn a few pixels outside the control:
// the band just left of its box differs from `without`, a picture of the
// panel with no rectangle there. The band is clear of every neighbour.
bool focus_ring_around(const Image& panel, const Image& without, const Box& control);

// Which radio circle holds the selection dot, a patch of strongly coloured
// pixels (an empty circle is white or grey): 0 for 2D, 1 for 3D, -1 when it
// cannot be told.
int selected_view(const Image& panel, const PanelControls& controls);
// What selected_view saw, for a failure: the capture's size and the coloured
// pixels in each circle.
std::string describe_view(const Image& panel, const PanelControls& controls);
