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
