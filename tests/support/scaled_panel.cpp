// X resources through xrdb, standard error to a file, and the control
// finder of the end-to-end tests applied to a panel drawn at 2x or more.
#include "scaled_panel.h"

#include "shell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

std::vector<std::string> with_x_resources(const std::string& resources, const std::string& display)
{
    // A named display wins over DISPLAY. getenv may return null, so the pointer is tested before a
    // string is made from it.
    const char* own = std::getenv("DISPLAY");
    const std::string target = "xrdb -display " + shell_quote(!display.empty() ? display
                                                              : own != nullptr ? own
                                                                               : "");
    // -load with nothing in it still leaves an empty property; -remove takes it away.
    const ShellResult r =
        resources.empty()
            ? run_shell(target + " -remove")
            : run_shell("printf '%s\\n' " + shell_quote(resources) + " | " + target + " -load -");
    if (r.status != 0) {
        throw std::runtime_error("xrdb failed: " + r.output);
    }
    // The resources reach the program through the display, not its arguments, so the command line
    // stays empty and callers can pass it straight on.
    return {};
}

std::vector<std::string> with_resource_property(const std::string& property)
{
    // The format 8s makes xprop store the value as a string of 8-bit characters. Quoting keeps the
    // shell from splitting it or dropping its blanks.
    const ShellResult r =
        run_shell("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER " + shell_quote(property));
    if (r.status != 0) {
        throw std::runtime_error("xprop failed: " + r.output);
    }
    return {};
}

std::vector<std::string> at_desktop_scale(int factor)
{
    // Factor 2 gives the line "Xft.dpi: 192".
    return with_x_resources("Xft.dpi: " + std::to_string(BASE_DPI * factor));
}

void set_scale_variable(const char* value)
{
    if (value != nullptr) {
        // This changes the test process's own environment, which a child copies when it starts, so
        // a program already running does not notice. The final 1 replaces any value already set.
        setenv("GLUI_SCALE", value, 1);
    } else {
        unsetenv("GLUI_SCALE");
    }
}

// The duplicate is taken before anything is redirected, as it is what the destructor uses to bring
// the old standard error back.
StderrToFile::StderrToFile(const std::string& path) : saved(dup(STDERR_FILENO))
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Both descriptors are checked before dup2, so a throw leaves standard error where it was.
    if (fd < 0 || saved < 0) {
        throw std::runtime_error("cannot send standard error to " + path);
    }
    dup2(fd, STDERR_FILENO);
    // Descriptor 2 now refers to the file by itself, so the first descriptor is no longer needed.
    close(fd);
}

StderrToFile::~StderrToFile()
{
    // Restore first, then close: `saved` is this object's only hold on the old standard error.
    dup2(saved, STDERR_FILENO);
    close(saved);
}

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string read_text_file(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ScaledRun::ScaledRun(const std::string& resources, const char* scale_variable, const std::string& err_path,
                     Resources how)
{
    const std::vector<std::string> args =
        how == Resources::XRDB ? with_x_resources(resources) : with_resource_property(resources);
    set_scale_variable(scale_variable);
    {
        // The redirection lasts only while the Demo is constructed. The program inherits the
        // descriptor when it starts and goes on writing to the file after this process has its own
        // standard error back.
        StderrToFile to(err_path);
        demo = std::make_unique<Demo>(args);
    }
    // Clears the variable, whatever it held before, so programs started after this run do not
    // inherit its scale.
    set_scale_variable(nullptr);
}

std::optional<PanelControls> find_scaled_controls(const Image& panel, int factor, std::string* why)
{
    if (factor == 1) {
        return find_controls(panel, why);
    }
    Image small;
    // Whole-number division drops a partial block at the right or bottom edge: 401 pixels at
    // factor 2 become 200.
    small.width = panel.width / factor;
    small.height = panel.height / factor;
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            // Takes the top left pixel of each factor by factor block, row by row from the top.
            small.pixels.push_back(panel.at(x * factor, y * factor));
        }
    }
    auto found = find_controls(small, why);
    if (!found) {
        return found;
    }
    // Box edges are inclusive, so the right and bottom edges move to the last pixel of their
    // block. At factor 2, columns 10 to 19 become 20 to 39: 20 * 2 wide, with no column lost.
    for (Box* b : {&found->start_stop, &found->radio_2d, &found->radio_3d, &found->speed_field,
                   &found->speed_down, &found->speed_up, &found->exit}) {
        *b = {b->left * factor, b->top * factor, b->right * factor + factor - 1,
              b->bottom * factor + factor - 1};
    }
    return found;
}

testing::AssertionResult wait_for_scaled_panel(Demo& demo, int factor)
{
    // The program reports its controls in the pixels it draws at any scale.
    auto found = demo.wait_for_panel();
    if (!found) {
        return found << " (at " << factor << "x)";
    }
    return found;
}

testing::AssertionResult see_scaled_controls(Demo& demo, int factor, PanelControls* seen)
{
    std::string why;
    std::optional<PanelControls> found;
    // Each try takes a fresh picture and layout, so a panel caught half drawn is looked at again.
    // After a timeout `why` tells of the last failed search, and `seen` is left untouched.
    if (!wait_until(
            [&] {
                found = find_scaled_controls(only_known_controls(demo.panel_picture(), demo.layout.read()),
                                             factor, &why);
                return found.has_value();
            },
            CHANGE_DEADLINE)) {
        return testing::AssertionFailure()
               << "the eye did not find the panel's controls at " << factor << "x: " << why;
    }
    *seen = *found;
    return testing::AssertionSuccess();
}

testing::AssertionResult sized_for_scale(const Box& window, const std::vector<ReportedPart>& layout,
                                         int factor)
{
    // A spinner's field is as wide as the library's layout makes it at
    // scale 1, times the scale, whatever the font; the window is fitted to
    // the controls the program reports, with a margin that grows with the
    // scale too.
    constexpr int FIELD_WIDTH_AT_1X = 64;
    constexpr int MAX_MARGIN_AT_1X = 30;
    if (layout.empty()) {
        return testing::AssertionFailure() << "the program reported no layout of its panel";
    }
    std::optional<Box> extent;
    const ReportedPart* field = nullptr;
    for (const ReportedPart& p : layout) {
        // The first box starts the extent and each later one widens it, so it ends as the smallest
        // box round every reported part.
        extent = !extent ? p.box
                         : Box{std::min(extent->left, p.box.left), std::min(extent->top, p.box.top),
                               std::max(extent->right, p.box.right), std::max(extent->bottom, p.box.bottom)};
        // Part 1 of a spinner is its text field. The first one in the layout is the one measured.
        if (p.kind == "spinner" && p.part == 1 && field == nullptr) {
            field = &p;
        }
    }
    if (field == nullptr) {
        return testing::AssertionFailure() << "the program's panel has no spinner field, by whose width ("
                                           << FIELD_WIDTH_AT_1X << " pixels at scale 1) its scale is told";
    }
    // One pixel of rounding is allowed either way: at factor 2 the field may be 127 to 129 wide.
    if (std::abs(field->box.width() - FIELD_WIDTH_AT_1X * factor) > 1) {
        return testing::AssertionFailure()
               << "the panel is not drawn at scale " << factor << ": the field of spinner \"" << field->name
               << "\" is " << field->box.width() << " pixels wide, not " << FIELD_WIDTH_AT_1X * factor;
    }
    // Only the window's size counts, since the layout is already in the window's own pixels. The
    // last column is width - 1, so a 200 wide window with controls ending at column 189 has a
    // margin of 10. A negative margin means a control runs past the edge.
    const int right = window.width() - 1 - extent->right;
    const int bottom = window.height() - 1 - extent->bottom;
    const int most = MAX_MARGIN_AT_1X * factor;
    if (extent->left < 0 || extent->top < 0 || right < 0 || bottom < 0 || extent->left > most ||
        extent->top > most || right > most || bottom > most) {
        return testing::AssertionFailure()
               << "a panel window of " << window.width() << "x" << window.height()
               << " is not fitted at scale " << factor << " to its controls, drawn at " << *extent
               << " (at most " << most << " pixels from each edge)";
    }
    return testing::AssertionSuccess();
}

double text_height(const Image& picture, const Box& box, int inset)
{
    // Edges of anti-aliased glyphs fade differently at each size, so the
    // text's extent is read from how its ink spreads: twice the standard
    // deviation each way around the ink's centre line.
    const Rgb fill = picture.at(box.left + inset, box.top + inset);
    const auto luma = [](const Rgb& p) { return (p.r + p.g + p.b) / 3.0; };
    double total = 0;
    double sum_y = 0;
    double sum_yy = 0;
    for (int y = box.top + inset; y <= box.bottom - inset; ++y) {
        for (int x = box.left + inset; x <= box.right - inset; ++x) {
            // Ink is how much darker a pixel is than the button's fill. Lighter pixels count as
            // none rather than cancelling dark ones.
            const double ink = std::max(0.0, luma(fill) - luma(picture.at(x, y)));
            total += ink;
            sum_y += ink * y;
            sum_yy += ink * y * y;
        }
    }
    // No ink, or an inset that leaves no pixels, gives 0 and avoids dividing by zero below.
    if (total <= 0) {
        return 0;
    }
    const double mean = sum_y / total;
    // The variance is the mean square less the squared mean, held at 0 because rounding can take
    // it just below. Equal ink on rows 10 and 14 has mean 12, variance 4 and deviation 2, giving a
    // height of 8.
    return 4 * std::sqrt(std::max(0.0, sum_yy / total - mean * mean));
}

void expect_panel_works_and_exits(Demo& demo)
{
    demo.click_panel(demo.controls.radio_2d);
    EXPECT_TRUE(demo.wait_for_selected_view(0));
    EXPECT_TRUE(wait_for_camera(demo, Camera{false}));
    // ASSERT returns from this function on failure, so Exit is clicked only once the animation has
    // stopped.
    ASSERT_TRUE(demo.stop_animation(nullptr, Camera{false}));
    demo.click_panel(demo.controls.exit);
    const auto status = demo.process.wait_exit(CHANGE_DEADLINE);
    // The status must be known to exist before it is read below. A program ended by a signal gives
    // a negative code there, so it cannot pass for a clean exit.
    ASSERT_TRUE(status.has_value()) << "Exit did not end the program";
    EXPECT_EQ(exit_code(*status), 0);
}
