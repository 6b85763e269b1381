// Measurements on images; plain loops, since an image is at most a window of
// a few hundred thousand pixels.
#include "image.h"

#include <algorithm>
#include <cstdlib>

// Compares and counts pixels by colour, with near() as the shared test and the image's own
// tolerance as its limit. Scans that go by coordinates use matches(), which passes through at();
// the others walk the pixel vector directly. operator== alone compares colours exactly.
bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgb Image::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        // With 1 to 8 channel bits the tolerance is at most 3 << 7 = 384, so -1000 matches no
        // colour in 0..255.
        return {-1000, -1000, -1000};
    }
    return pixels[static_cast<size_t>(y) * width + x];
}

int count_colour(const Image& image, const Rgb& colour)
{
    int n = 0;
    for (const Rgb& p : image.pixels) {
        n += near(p, colour, image.tolerance()) ? 1 : 0;
    }
    return n;
}

int count_inside(const Image& image, const Box& box, const Rgb& colour)
{
    int n = 0;
    // The box is clipped to the image; one wholly outside it counts 0.
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, image.height - 1); ++y) {
        for (int x = std::max(box.left, 0); x <= std::min(box.right, image.width - 1); ++x) {
            n += image.matches(x, y, colour) ? 1 : 0;
        }
    }
    return n;
}

std::optional<Box> bounding_box(const Image& image, const Rgb& colour)
{
    std::optional<Box> box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!image.matches(x, y, colour)) {
                continue;
            }
            if (!box) {
                // The first match starts a one-pixel box, which later ones stretch: (7, 2) and
                // then (3, 5) give {3, 2, 7, 5}.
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

bool same_colour_set(const Image& a, const Image& b, const Rgb& colour)
{
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (near(a.pixels[i], colour, a.tolerance()) != near(b.pixels[i], colour, b.tolerance())) {
            return false;
        }
    }
    return true;
}

bool operator==(const Image& a, const Image& b)
{
    // Depth and channel_bits play no part.
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
