// glReadPixels into an Image, and glGetError drained until it says nothing
// more, since GL keeps one flag per kind of error.
#include "gl_readback.h"

#include <GL/glu.h>

#include <algorithm>

// Reads a rectangle of the current window's front buffer into an Image, with depth on request, and
// turns GL's error flags into a test result. Rows are flipped on the way, so row 0 of the image is
// GL's topmost row. no_gl_error() goes through take_gl_errors(), so each check also clears the
// flags for the next one.
Image read_gl_pixels(int x, int y, int width, int height, bool with_depth)
{
    Image image;
    image.width = width;
    image.height = height;
    GLint bits[3] = {8, 8, 8};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    // The coarsest channel sets the image's tolerance: 5, 6 and 5 bits give 5, and so 3 << 3 = 24.
    // The clamp keeps that shift between 0 and 7.
    const int fewest = *std::min_element(bits, bits + 3); // GLint is int
    image.channel_bits = std::clamp(fewest, 1, 8);
    std::vector<unsigned char> rgb(static_cast<size_t>(3) * width * height);
    glFinish();
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // GL hands rows over from the bottom; the image holds them from the top.
    image.pixels.reserve(static_cast<size_t>(width) * height);
    for (int row = height - 1; row >= 0; --row) {
        const unsigned char* p = &rgb[static_cast<size_t>(3) * width * row];
        for (int col = 0; col < width; ++col, p += 3) {
            image.pixels.push_back({p[0], p[1], p[2]});
        }
    }
    if (with_depth) {
        std::vector<float> depth(static_cast<size_t>(width) * height);
        glReadPixels(x, y, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        image.depth.reserve(depth.size());
        // Depth is flipped like colour, so at() and depth_at() mean the same pixel by (x, y).
        for (int row = height - 1; row >= 0; --row) {
            const auto from = depth.begin() + static_cast<std::ptrdiff_t>(width) * row;
            image.depth.insert(image.depth.end(), from, from + width);
        }
    }
    return image;
}

GLenum take_gl_errors()
{
    const GLenum first = glGetError();
    // A flag left set here would be blamed on a later check.
    while (glGetError() != GL_NO_ERROR) {
    }
    return first;
}

testing::AssertionResult no_gl_error(const std::string& where)
{
    const GLenum error = take_gl_errors();
    if (error == GL_NO_ERROR) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "GL error " << error << " (" << reinterpret_cast<const char*>(gluErrorString(error)) << ") "
           << where;
}
