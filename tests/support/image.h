// The tests' one picture type, filled from a GL read-back or an X capture and
// addressed in window coordinates either way (geometry.h), and the
// measurements tests make on it: a colour's count, its bounding box, equality.
#pragma once

#include "geometry.h"

#include <optional>
#include <ostream>
#include <vector>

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

// True when every channel differs by at most `tolerance`.
bool near(const Rgb& a, const Rgb& b, int tolerance);

struct Image {
    int width = 0;
    int height = 0;
    int channel_bits = 8;     // of the window it came from, the coarsest of red, green and blue
    std::vector<Rgb> pixels;  // row by row from the top, each row from the left
    std::vector<float> depth; // 0..1 a pixel, for GL read-backs that asked for it; else empty

    // A pixel, or an impossible colour outside the image, so probes off the
    // edge fail instead of reading past it.
    Rgb at(int x, int y) const;
    float depth_at(int x, int y) const { return depth[static_cast<size_t>(y) * width + x]; }
    // How far a channel may stray from the colour drawn: three steps of the
    // window's colour resolution, as piglit allows.
    int tolerance() const { return 3 << (8 - channel_bits); }
    bool matches(int x, int y, const Rgb& colour) const { return near(at(x, y), colour, tolerance()); }
};

// Pixels of `colour`, in the whole image or inside `box`; that none lies
// somewhere is a probe (probe.h), which names the first that does.
int count_colour(const Image& image, const Rgb& colour);
int count_inside(const Image& image, const Box& box, const Rgb& colour);

// The smallest box holding every pixel of `colour`, if there is one.
std::optional<Box> bounding_box(const Image& image, const Rgb& colour);

// Whether the pixels of `colour` are the same set in both images.
bool same_colour_set(const Image& a, const Image& b, const Rgb& colour);

bool operator==(const Image& a, const Image& b);
inline bool operator!=(const Image& a, const Image& b)
{
    return !(a == b);
}

// For failure messages: the size, not the pixels.
inline std::ostream& operator<<(std::ostream& os, const Image& image)
{
    return os << image.width << "x" << image.height << " image";
}
