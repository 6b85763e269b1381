// The renderer's size limit, asked once for every window of the process:
// the panels and the program's main window share one renderer.
#include <GL/glui_renderer_limit.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

GLUI_WindowSize glui_renderer_limit()
{
    static GLUI_WindowSize limit;
    if (limit.width == 0) {
        GLint dims[2] = {0, 0};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims); // leaves dims as they are without a context
        if (dims[0] > 0 && dims[1] > 0) {
            limit.width = dims[0];
            limit.height = dims[1];
        }
    }
    return limit;
}

GLUI_WindowSize glui_within_renderer_limit(int width, int height)
{
    GLUI_WindowSize fit{width, height};
    const GLUI_WindowSize limit = glui_renderer_limit();
    if (limit.width != 0) {
        fit.width = std::min(fit.width, limit.width);
        fit.height = std::min(fit.height, limit.height);
    }
    const long long pixels = static_cast<long long>(fit.width) * fit.height;
    if (fit.width > 0 && fit.height > 0 && pixels > GLUI_MAX_DRAWN_PIXELS) {
        // Rounded down, so the result is within the budget and stays as it is.
        const double k = std::sqrt(static_cast<double>(GLUI_MAX_DRAWN_PIXELS) / static_cast<double>(pixels));
        fit.width = std::max(1, static_cast<int>(fit.width * k));
        fit.height = std::max(1, static_cast<int>(fit.height * k));
    }
    return fit;
}
