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

// Sets the test display's resource property (RESOURCE_MANAGER) to
// `property` byte for byte, as a desktop's settings daemon writes it:
// xrdb would trim the blanks after a value. Returns the command line to
// start the program with: none.
std::vector<std::string> with_resource_property(const std::string& property);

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

// How a run's resources reach the display: through xrdb, or as the
// resource property's very bytes, which may keep blanks xrdb would trim.
enum class Resources { XRDB, AS_WRITTEN };

// A run of the program on a desktop whose X resources are `resources`, with
// GLUI_SCALE `scale_variable` (null for none) and its standard error kept in
// the file `err_path`.
struct ScaledRun {
    ScaledRun(const std::string& resources, const char* scale_variable, const std::string& err_path,
              Resources how = Resources::XRDB);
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

// Whether a panel window of size `window` is drawn at `factor`, judged by
// the controls of the program's `layout`: its spinner field as wide as the
// library draws one at that scale, and the window fitted round them all.
testing::AssertionResult sized_for_scale(const Box& window, const std::vector<ReportedPart>& layout,
                                         int factor);

// Height in pixels of the text on a button, from the dark ink inside `box`
// less `inset` pixels all round (the button's border).
double text_height(const Image& picture, const Box& box, int inset);

// The panel at any scale works as a user finds out: 2D gives the 2D camera,
// Start / Stop holds the picture still, and Exit ends the program with 0.
void expect_panel_works_and_exits(Demo& demo);
