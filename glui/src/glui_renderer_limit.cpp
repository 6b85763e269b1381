// The renderer's size limit, asked once for every window of the process:
// the panels and the program's main window share one renderer.
#include <GL/glui_renderer_limit.h>

#include "message.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

// No renderer draws less than this, nor more than that: GL asks for
// at least the screen's size, and the largest answer known is 32768.
constexpr int PLAUSIBLE_LIMIT_MIN = 1024;
constexpr int PLAUSIBLE_LIMIT_MAX = 65536;

GLUI_WindowSize glui_renderer_limit()
{
    static GLUI_WindowSize limit;
    static bool answered = false;
    if (!answered) {
        GLint dims[2] = {-1, -1};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims); // leaves dims as they are without a context
        answered = dims[0] != -1 || dims[1] != -1;
        if (dims[0] >= PLAUSIBLE_LIMIT_MIN && dims[1] >= PLAUSIBLE_LIMIT_MIN &&
            dims[0] <= PLAUSIBLE_LIMIT_MAX && dims[1] <= PLAUSIBLE_LIMIT_MAX) {
            limit.width = dims[0];
            limit.height = dims[1];
        } else if (answered) {
            // A broken driver (indirect GLX has answered 18903090 x 244):
            // the budget of pixels alone keeps the windows drawable.
            glui_detail::say("the renderer says it draws up to %dx%d pixels, which no renderer does; taking "
                             "no limit of its own but %lld pixels in all",
                             dims[0], dims[1], GLUI_MAX_DRAWN_PIXELS);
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
