// Piglit-style probes of an image, from a GL read-back or an X capture: one
// pixel, some pixel near a point (for thin lines whose rasterised place is a
// matter of rounding), none near it, or a whole rectangle at once. A failure
// reads "probe at (x, y): expected ..., observed ...", in the image's own
// coordinates; a rectangle's names its first wrong pixel and the rectangle.
#pragma once

#include "image.h"

#include <gtest/gtest.h>

// The pixel at (x, y) is `expected`.
testing::AssertionResult probe_pixel(const Image& image, int x, int y, const Rgb& expected);

// Some pixel within `radius` of (x, y) is `expected`.
testing::AssertionResult probe_near(const Image& image, int x, int y, const Rgb& expected, int radius = 2);

// No pixel within `radius` of (x, y) is `colour`; for places where a line
// must not be.
testing::AssertionResult probe_absent(const Image& image, int x, int y, const Rgb& colour, int radius = 1);

// Every pixel of `box` is `expected`, as piglit_probe_rect_rgb.
testing::AssertionResult probe_rect(const Image& image, const Box& box, const Rgb& expected);

// No pixel of `box` is `colour`.
testing::AssertionResult probe_rect_absent(const Image& image, const Box& box, const Rgb& colour);

// No pixel outside `box` is `colour`: what is drawn stays where it belongs.
testing::AssertionResult probe_absent_outside(const Image& image, const Box& box, const Rgb& colour);

// The whole image as a box, for probes of every pixel.
inline Box whole(const Image& image)
{
    return {0, 0, image.width - 1, image.height - 1};
}
