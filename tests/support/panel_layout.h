// Finding the control panel's controls in a capture of its window, from the
// shapes its pixels make, so end-to-end tests can click them without any
// knowledge of the panel library's code.
#pragma once

#include "image.h"

#include <optional>
#include <string>

// Every control of the panel as a box in the panel window's pixels.
struct PanelControls {
    Box start_stop;  // the wide button at the top
    Box radio_2d;    // the upper radio circle
    Box radio_3d;    // the lower radio circle
    Box speed_field; // the spinner's text field
    Box speed_down;  // the spinner's arrow whose triangle points down
    Box speed_up;    // the spinner's arrow whose triangle points up
    Box exit;        // the wide button at the bottom
};

// Reads the layout from a capture taken while the pointer is elsewhere (a
// hovered control changes its colours). The background is the commonest
// colour; every other patch of connected pixels is a control, a label
// letter or a separator, told apart by size and place: wide bars are the two
// buttons, small squares on the left the radio circles, small squares on the
// right the spinner's arrows (told apart by which way their dark triangle
// points), and the one mid-sized oblong the field. On failure, `why` says
// what did not fit.
std::optional<PanelControls> find_controls(const Image& panel, std::string* why = nullptr);

// Which radio circle holds the selection dot, a patch of strongly coloured
// pixels (an empty circle is white or grey): 0 for 2D, 1 for 3D, -1 when it
// cannot be told.
int selected_view(const Image& panel, const PanelControls& controls);
