// The headless pictures: scripts/capture run as on a machine with no display
// at all, then its PNGs and GIF read back through ImageMagick and checked
// for what the windows show, and its failure report when the program dies.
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

// scripts/capture with no display in its environment, as scripts/run calls it.
ShellResult capture(const fs::path& pictures, const std::string& binary)
{
    return run_shell("env -u DISPLAY -u WAYLAND_DISPLAY DEMO_PICTURES=" + shell_quote(pictures.string()) +
                     " DEMO_CAPTURE_TIMEOUT=30 " +
                     shell_quote(std::string(DEMO_SOURCE_DIR) + "/scripts/capture") + " " +
                     shell_quote(binary));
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

TEST(Capture, ReportsAProgramThatEndsBeforeItsWindowOpens)
{
    const ScratchDir scratch("capture-e2e");
    const ShellResult run = capture(scratch.path() / "pictures", "/bin/false");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ended before its window"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(scratch.path() / "pictures/main-window.png"));
}
