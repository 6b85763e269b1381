// The largest window the renderer can draw, one rule for the panel's windows
// and for the program's own: beyond GL_MAX_VIEWPORT_DIMS (16384 pixels for
// Mesa's llvmpipe) a frame crashes it. Needs nothing but GL.
#pragma once

struct GLUI_WindowSize {
    int width = 0;  // pixels
    int height = 0; // pixels
};

// The renderer's limit, asked of the current GL context the first time one
// answers and kept for the process; 0 x 0 until then.
GLUI_WindowSize glui_renderer_limit();

// width x height cut down to that limit: the same size when the renderer
// can draw it, or while no context has said what it can draw.
GLUI_WindowSize glui_within_renderer_limit(int width, int height);
