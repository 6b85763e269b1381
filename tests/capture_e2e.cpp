// The headless pictures: scripts/capture run as on a machine with no display
// at all, then its PNGs and GIF read back through ImageMagick and checked
// for what the windows show, and what it passes on of a program that ends
// before its windows open; and scripts/run there, which says what it does on
// the way and answers --help and --version.
#include "image.h"
#include "shell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The next binary PPM (P6, 8 bits) in `in`, as ImageMagick writes them one
// after another for the frames of an animation. False at the end.
bool read_ppm(std::istream& in, Image* image)
{
    std::string magic;
    int max = 0;
    if (!(in >> magic >> image->width >> image->height >> max) || magic != "P6" || max != 255) {
        return false;
    }
    in.get(); // the one whitespace byte before the samples
    const size_t count = static_cast<size_t>(image->width) * image->height;
    std::vector<unsigned char> bytes(count * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return false;
    }
    image->pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        image->pixels[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    }
    return true;
}

// Every image (every frame, coalesced to full size) of a picture file.
std::vector<Image> load(const fs::path& file)
{
    const ShellResult r = run_shell("convert " + shell_quote(file.string()) + " -coalesce -depth 8 ppm:-");
    EXPECT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    std::vector<Image> frames;
    Image image;
    while (read_ppm(in, &image)) {
        frames.push_back(image);
    }
    return frames;
}

// Scaled down, the yellow lines blend with black into darker yellows; white
// axes stay grey, with blue as strong as red.
bool yellowish(const Rgb& p)
{
    return p.r > 80 && p.g > 80 && p.b < p.r / 3;
}

// Mean x of the teapot's pixels, -1 when there are none.
double teapot_x(const Image& image)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (yellowish(image.at(x, y))) {
                sum += x;
                ++n;
            }
        }
    }
    return n > 0 ? sum / n : -1;
}

// scripts/capture with no display in its environment, as scripts/run calls
// it; `options` go to the program as they stand.
ShellResult capture(const fs::path& pictures, const std::string& binary, const std::string& options = "")
{
    return run_shell("env -u DISPLAY -u WAYLAND_DISPLAY DEMO_PICTURES=" + shell_quote(pictures.string()) +
                     " DEMO_CAPTURE_TIMEOUT=30 " +
                     shell_quote(std::string(DEMO_SOURCE_DIR) + "/scripts/capture") + " " +
                     shell_quote(binary) + " " + options);
}

} // namespace

TEST(Capture, WithoutDisplayTakesEveryPictureAndEndsTheProgramWithEsc)
{
    const ScratchDir scratch("capture-e2e");
    const fs::path dir = scratch.path() / "pictures";
    const ShellResult run = capture(dir, DEMO_BINARY);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ended with status 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(dir.string()), std::string::npos) << "does not say where the pictures are";

    const std::vector<Image> main_window = load(dir / "main-window.png");
    ASSERT_EQ(main_window.size(), 1U);
    EXPECT_EQ(main_window[0].width, 640);
    EXPECT_EQ(main_window[0].height, 480);
    // The wire teapot and the axes with their ticks, each many pixels long.
    EXPECT_GT(count_colour(main_window[0], YELLOW), 1000) << "no teapot";
    EXPECT_GT(count_colour(main_window[0], WHITE), 500) << "no axes";

    const std::vector<Image> panel = load(dir / "panel.png");
    ASSERT_EQ(panel.size(), 1U);
    EXPECT_GT(panel[0].width, 50);
    EXPECT_GT(panel[0].height, 50);
    // Drawn controls, not a window still cleared to one colour.
    EXPECT_LT(count_colour(panel[0], panel[0].at(0, 0)), panel[0].width * panel[0].height * 9 / 10);

    const std::vector<Image> side_by_side = load(dir / "windows.png");
    ASSERT_EQ(side_by_side.size(), 1U);
    EXPECT_EQ(side_by_side[0].width, 640 + 20 + panel[0].width);
    EXPECT_EQ(side_by_side[0].height, std::max(480, panel[0].height));

    const fs::path gif = dir / "teapot.gif";
    ASSERT_TRUE(fs::is_regular_file(gif));
    EXPECT_LT(fs::file_size(gif), 1024U * 1024U);
    const std::vector<Image> frames = load(gif);
    ASSERT_GE(frames.size(), 10U);
    double least = 1e9;
    double most = -1e9;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(frames[i].width, 320);
        EXPECT_EQ(frames[i].height, 240);
        const double x = teapot_x(frames[i]);
        ASSERT_GE(x, 0) << "no teapot in the frame";
        least = std::min(least, x);
        most = std::max(most, x);
    }
    // The teapot slides: over the frames its middle moves by a good part of
    // its 10-unit swing, tens of pixels at this size.
    EXPECT_GT(most - least, 15) << "the teapot does not move across the frames";

    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_NE(entry.path().filename().string().rfind(".capture", 0), 0U)
            << "left behind: " << entry.path();
    }
}

namespace {

// A program that ends before its window opens, by its own answer or refusal.
struct EarlyEnd {
    const char* name;
    const char* binary; // nullptr: the demo
    const char* options;
    int status;
};

const EarlyEnd EARLY_ENDS[] = {
    {"--help", nullptr, "--help", 0},
    {"--version", nullptr, "--version", 0},
    {"a -geometry X cannot read", nullptr, "-geometry 10x", 2},
    {"a program that fails at once", "/bin/false", "", 1},
};

} // namespace

// capture shows what such a program printed, takes no pictures and ends with
// its status, adding one line when that is not 0.
TEST(Capture, PassesOnWhatAProgramEndingBeforeItsWindowSaysAndItsStatus)
{
    for (const EarlyEnd& end : EARLY_ENDS) {
        SCOPED_TRACE(end.name);
        const ScratchDir scratch("capture-e2e");
        const std::string binary = end.binary != nullptr ? end.binary : DEMO_BINARY;
        const ShellResult alone = run_shell("env -u DISPLAY " + shell_quote(binary) + " " + end.options);
        ASSERT_EQ(alone.status, end.status) << alone.output;
        const ShellResult run = capture(scratch.path() / "pictures", binary, end.options);
        EXPECT_EQ(run.status, end.status) << run.output;
        const std::string said = end.status == 0 ? ""
                                                 : "capture: the program ended with status " +
                                                       std::to_string(end.status) +
                                                       " before its window \"GLUT test\" appeared\n";
        EXPECT_EQ(run.output, alone.output + said);
        EXPECT_FALSE(fs::exists(scratch.path() / "pictures/main-window.png"));
    }
}

namespace {

// The index of the first line of `output` at or after `from` that starts
// with `start`, or npos.
size_t line_starting(const std::string& output, const std::string& start, size_t from)
{
    for (size_t at = from; at < output.size(); at = output.find('\n', at) + 1) {
        if (output.compare(at, start.size(), start) == 0) {
            return at;
        }
        if (output.find('\n', at) == std::string::npos) {
            break;
        }
    }
    return std::string::npos;
}

// A copy of the source tree at `tree`, without build directories, so that
// scripts/run builds the copy's own.
void copy_tree(const fs::path& tree)
{
    fs::create_directory(tree);
    const ShellResult copied =
        run_shell("tar -C " + shell_quote(DEMO_SOURCE_DIR) +
                  " --exclude='./build*' --exclude=./out --exclude=./.git -cf - . | tar -C " +
                  shell_quote(tree.string()) + " -xf -");
    ASSERT_EQ(copied.status, 0) << copied.output;
}

} // namespace

// The README's first command on a copy of the tree (its build directory is
// the copy's own), with no display: each step is said before it runs, the
// compiler's progress shows, and the last lines say where the pictures are.
TEST(RunScript, WithoutDisplaySaysEachStepAndWhereThePicturesWent)
{
    const ScratchDir scratch("run-e2e");
    const fs::path tree = scratch.path() / "tree";
    const fs::path pictures = scratch.path() / "pictures";
    ASSERT_NO_FATAL_FAILURE(copy_tree(tree));

    const ShellResult run =
        run_shell("env -u DISPLAY -u WAYLAND_DISPLAY DEMO_PICTURES=" + shell_quote(pictures.string()) + " " +
                  shell_quote((tree / "scripts/run").string()));
    ASSERT_EQ(run.status, 0) << run.output;
    size_t at = 0;
    for (const char* step : {"run: checking the Debian packages", "run: configuring the release build",
                             "run: building teapot-demo", "[", "run: no display", "Pictures in "}) {
        SCOPED_TRACE(step);
        at = line_starting(run.output, step, at);
        ASSERT_NE(at, std::string::npos) << "not said, or not in this order:\n" << run.output;
    }
    EXPECT_NE(run.output.find("%] Building CXX object"), std::string::npos) << "no compiler progress:\n"
                                                                            << run.output;
    EXPECT_NE(run.output.find(pictures.string()), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_regular_file(pictures / "windows.png"));
}

// scripts/run with the program's own options that end it before a window
// opens, with no display: what the program prints comes last, as it would
// from the program alone, and the status is the program's.
TEST(RunScript, WithoutDisplayAnswersHelpAndVersion)
{
    const ScratchDir scratch("run-e2e");
    const fs::path tree = scratch.path() / "tree";
    ASSERT_NO_FATAL_FAILURE(copy_tree(tree));
    for (const char* option : {"--version", "--help"}) {
        SCOPED_TRACE(option);
        const ShellResult alone = run_shell("env -u DISPLAY " + shell_quote(DEMO_BINARY) + " " + option);
        ASSERT_EQ(alone.status, 0) << alone.output;
        const ShellResult run = run_shell("env -u DISPLAY -u WAYLAND_DISPLAY DEMO_PICTURES=" +
                                          shell_quote((scratch.path() / "pictures").string()) + " " +
                                          shell_quote((tree / "scripts/run").string()) + " " + option);
        EXPECT_EQ(run.status, 0) << run.output;
        ASSERT_GE(run.output.size(), alone.output.size()) << run.output;
        EXPECT_EQ(run.output.substr(run.output.size() - alone.output.size()), alone.output) << run.output;
        EXPECT_EQ(run.output.find("capture:"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(scratch.path() / "pictures/main-window.png"));
    }
}
