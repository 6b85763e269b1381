// The probes share one way of looking (Image::matches, the image's own
// tolerance) and one way of saying what they saw.
#include "probe.h"

testing::AssertionResult probe_pixel(const Image& image, int x, int y, const Rgb& expected)
{
    if (image.matches(x, y, expected)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "probe at (" << x << ", " << y << "): expected " << expected << ", observed " << image.at(x, y);
}

testing::AssertionResult probe_near(const Image& image, int x, int y, const Rgb& expected, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (image.matches(x + dx, y + dy, expected)) {
                return testing::AssertionSuccess();
            }
        }
    }
    return testing::AssertionFailure() << "probe at (" << x << ", " << y << "): expected " << expected
                                       << " within " << radius << " px, observed " << image.at(x, y);
}

testing::AssertionResult probe_absent(const Image& image, int x, int y, const Rgb& colour, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (image.matches(x + dx, y + dy, colour)) {
                return testing::AssertionFailure()
                       << "probe at (" << x << ", " << y << "): expected no " << colour << " within "
                       << radius << " px, observed it at (" << x + dx << ", " << y + dy << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}

namespace {

// The first pixel of `colour` in or outside `box`, rows from the top, each
// from the left, so the pixel reported is the one a reader finds first.
testing::AssertionResult none_of(const Image& image, const Box& box, bool inside, const Rgb& colour)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (box.contains(x, y) == inside && image.matches(x, y, colour)) {
                return testing::AssertionFailure()
                       << "probe at (" << x << ", " << y << "): expected anything but " << colour
                       << ", observed " << image.at(x, y) << "; first wrong pixel "
                       << (inside ? "in " : "outside ") << box;
            }
        }
    }
    return testing::AssertionSuccess();
}

} // namespace

testing::AssertionResult probe_rect(const Image& image, const Box& box, const Rgb& expected)
{
    // Parts of the box off the image are wrong too: Image::at answers them
    // with a colour no probe expects.
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (!image.matches(x, y, expected)) {
                return testing::AssertionFailure()
                       << "probe at (" << x << ", " << y << "): expected " << expected << ", observed "
                       << image.at(x, y) << "; first wrong pixel in " << box;
            }
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult probe_rect_absent(const Image& image, const Box& box, const Rgb& colour)
{
    return none_of(image, box, true, colour);
}

testing::AssertionResult probe_absent_outside(const Image& image, const Box& box, const Rgb& colour)
{
    return none_of(image, box, false, colour);
}
