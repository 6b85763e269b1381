// Measurements on screen captures; plain loops, since a capture is at most a
// window of a few hundred thousand pixels.
#include "image.h"

#include <algorithm>

Rgb Image::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {-1000, -1000, -1000};
    }
    return pixels[static_cast<size_t>(y) * width + x];
}

int count_colour(const Image& image, const Rgb& colour, int tolerance)
{
    int n = 0;
    for (const Rgb& p : image.pixels) {
        n += near(p, colour, tolerance) ? 1 : 0;
    }
    return n;
}

std::optional<Box> bounding_box(const Image& image, const Rgb& colour, int tolerance)
{
    std::optional<Box> box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!near(image.at(x, y), colour, tolerance)) {
                continue;
            }
            if (!box) {
                box = Box{x, y, x, y};
            }
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    }
    return box;
}

bool same_colour_set(const Image& a, const Image& b, const Rgb& colour, int tolerance)
{
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (near(a.pixels[i], colour, tolerance) != near(b.pixels[i], colour, tolerance)) {
            return false;
        }
    }
    return true;
}

testing::AssertionResult has_colour_near(const Image& image, int x, int y, const Rgb& colour, int radius,
                                         int tolerance)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (near(image.at(x + dx, y + dy), colour, tolerance)) {
                return testing::AssertionSuccess();
            }
        }
    }
    return testing::AssertionFailure() << "near (" << x << ", " << y << ") expected " << colour << " within "
                                       << radius << " px, observed " << image.at(x, y) << " at the centre";
}

bool operator==(const Image& a, const Image& b)
{
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
