// The built program at a desktop scale: the scale set through the test
// display's X resources (as a desktop does) or GLUI_SCALE, the program's
// standard error kept for reading, and the panel's controls found by eye in
// a picture drawn at a whole-number scale.
#pragma once

#include "demo.h"
#include "panel_layout.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

constexpr int BASE_DPI = 96; // Xft.dpi of a desktop at scale 1

// Replaces the test display's X resources (or those of `display`, when
// named) with `resources` (an Xft.dpi line, say; empty for none) before the
// program starts, as a desktop session does. Returns the command line to
// start it with: none.
std::vector<std::string> with_x_resources(const std::string& resources, const std::string& display = "");

// with_x_resources with the Xft.dpi of a desktop at `factor`.
std::vector<std::string> at_desktop_scale(int factor);

// Sets GLUI_SCALE (or, for null, clears it) for the programs started next.
void set_scale_variable(const char* value);

// While one lives, what this process and the programs it starts write to
// standard error goes to `path` instead.
class StderrToFile {
  public:
    explicit StderrToFile(const std::string& path);
    ~StderrToFile();
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

  private:
    int saved;
};

std::string read_text_file(const std::string& path);

// A run of the program on a desktop whose X resources are `resources`, with
// GLUI_SCALE `scale_variable` (null for none) and its standard error kept in
// the file `err_path`.
struct ScaledRun {
    ScaledRun(const std::string& resources, const char* scale_variable, const std::string& err_path);
    std::unique_ptr<Demo> demo;
};

// find_controls for a panel drawn at a whole-number `factor`: read from every
// factor-th pixel, which is the panel at scale 1, with the boxes found
// there scaled back to the picture.
std::optional<PanelControls> find_scaled_controls(const Image& panel, int factor, std::string* why = nullptr);

// Demo::wait_for_panel for a panel drawn at `factor`; a failure names it.
testing::AssertionResult wait_for_scaled_panel(Demo& demo, int factor);

// The known controls as a user's eye finds them in the panel drawn at
// `factor`, looking only where the program reports them (find_scaled_controls
// on only_known_controls), into `seen`; for the tests of how the panel looks.
testing::AssertionResult see_scaled_controls(Demo& demo, int factor, PanelControls* seen);

// Whether a panel window of size `panel` is drawn at `factor`: the panel
// is about 190 x 187 pixels at scale 1 with the fonts Debian installs.
testing::AssertionResult sized_for_scale(const Box& panel, int factor);

// Height in pixels of the text on a button, from the dark ink inside `box`
// less `inset` pixels all round (the button's border).
double text_height(const Image& picture, const Box& box, int inset);
