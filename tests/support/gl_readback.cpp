// glReadPixels into an Image, and glGetError drained until it says nothing
// more, since GL keeps one flag per kind of error.
#include "gl_readback.h"

#include <GL/glu.h>

#include <algorithm>

Image read_gl_pixels(int x, int y, int width, int height, bool with_depth)
{
    Image image;
    image.width = width;
    image.height = height;
    image.origin = Origin::BOTTOM_LEFT;
    GLint bits[3] = {8, 8, 8};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    const int fewest = *std::min_element(bits, bits + 3); // GLint is int
    image.channel_bits = std::clamp(fewest, 1, 8);
    std::vector<unsigned char> rgb(static_cast<size_t>(3) * width * height);
    glFinish();
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    image.pixels.reserve(static_cast<size_t>(width) * height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        image.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    }
    if (with_depth) {
        image.depth.resize(static_cast<size_t>(width) * height);
        glReadPixels(x, y, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, image.depth.data());
    }
    return image;
}

GLenum take_gl_errors()
{
    const GLenum first = glGetError();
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
