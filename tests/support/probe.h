// Pixel probes for rendered output: named colours, reading back pixels from
// the current GL context, and comparisons that say where and what differed.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

struct Rgb {
    int r, g, b; // 0..255
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline bool operator==(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb YELLOW{255, 255, 0};

// A pixel of the current window's front buffer, GL coordinates (origin at
// the bottom left).
Rgb gl_pixel(int x, int y);

// True when every channel differs by at most `tolerance`.
bool near(const Rgb& a, const Rgb& b, int tolerance = 8);

// For EXPECT_TRUE: reports "at (x, y) expected ... observed ...".
testing::AssertionResult probe_pixel(int x, int y, const Rgb& expected, int tolerance = 8);

// True when some pixel within `radius` of (x, y) matches `expected`; for
// thin lines whose exact rasterised pixel is a matter of rounding.
testing::AssertionResult probe_near(int x, int y, const Rgb& expected, int radius = 2, int tolerance = 8);

// True when no pixel within `radius` of (x, y) matches `colour`; for places
// where a line must not be.
testing::AssertionResult probe_absent(int x, int y, const Rgb& colour, int radius = 1, int tolerance = 8);
