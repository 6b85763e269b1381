// Reads pixels back with glReadPixels from the front buffer, which is the
// only buffer of a single-buffered window.
#include "probe.h"

#include <GL/gl.h>

#include <cstdlib>

Rgb gl_pixel(int x, int y)
{
    unsigned char rgb[3] = {0, 0, 0};
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

testing::AssertionResult probe_pixel(int x, int y, const Rgb& expected, int tolerance)
{
    const Rgb observed = gl_pixel(x, y);
    if (near(observed, expected, tolerance)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "at (" << x << ", " << y << ") expected " << expected << " observed " << observed;
}

testing::AssertionResult probe_near(int x, int y, const Rgb& expected, int radius, int tolerance)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (near(gl_pixel(x + dx, y + dy), expected, tolerance)) {
                return testing::AssertionSuccess();
            }
        }
    }
    return testing::AssertionFailure()
           << "near (" << x << ", " << y << ") expected " << expected << " within " << radius
           << " px, observed " << gl_pixel(x, y) << " at the centre";
}

testing::AssertionResult probe_absent(int x, int y, const Rgb& colour, int radius, int tolerance)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const Rgb observed = gl_pixel(x + dx, y + dy);
            if (near(observed, colour, tolerance)) {
                return testing::AssertionFailure()
                       << "near (" << x << ", " << y << ") expected no " << colour << " within " << radius
                       << " px, observed it at (" << x + dx << ", " << y + dy << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}
