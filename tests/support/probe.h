// Piglit-style probes of an image, from a GL read-back or an X capture: one
// pixel, some pixel near a point (for thin lines whose rasterised place is a
// matter of rounding), or none near it. A failure reads "probe at (x, y):
// expected ..., observed ...", in the image's own coordinates.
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
