// The renderer's size limit, asked once for every window of the process:
// the panels and the program's main window share one renderer.
#include <GL/glui_renderer_limit.h>

#include <GL/gl.h>

#include <algorithm>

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
    const GLUI_WindowSize limit = glui_renderer_limit();
    if (limit.width == 0) {
        return {width, height};
    }
    return {std::min(width, limit.width), std::min(height, limit.height)};
}
