// Screen captures of a window and the few measurements end-to-end tests make
// on them: counting a colour, its bounding box, comparing two captures.
#pragma once

#include "geometry.h"
#include "probe.h"

#include <optional>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // row by row from the top

    // A pixel, or an impossible colour outside the image, so probes off the
    // edge fail instead of reading past it.
    Rgb at(int x, int y) const;
};

// Pixels within `tolerance` of `colour`.
int count_colour(const Image& image, const Rgb& colour, int tolerance = 8);

// The smallest box holding every pixel of `colour`, if there is one.
std::optional<Box> bounding_box(const Image& image, const Rgb& colour, int tolerance = 8);

// Whether the pixels of `colour` are the same set in both captures.
bool same_colour_set(const Image& a, const Image& b, const Rgb& colour, int tolerance = 8);

// True when some pixel within `radius` of (x, y) matches `colour`; the
// failure says what the pixel at (x, y) was.
testing::AssertionResult has_colour_near(const Image& image, int x, int y, const Rgb& colour, int radius = 2,
                                         int tolerance = 8);

bool operator==(const Image& a, const Image& b);
