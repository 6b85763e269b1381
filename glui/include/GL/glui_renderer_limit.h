// The largest window the renderer is asked to draw, one rule for the panel's
// windows and for the program's own: beyond GL_MAX_VIEWPORT_DIMS (16384
// pixels for Mesa's llvmpipe) a frame crashes it, and a frame of more pixels
// than the largest screens show costs gigabytes and more than a timer tick
// to draw in software. Needs nothing but GL.
#pragma once

struct GLUI_WindowSize {
    int width = 0;  // pixels
    int height = 0; // pixels
};

// An 8K screen (7680 x 4320) holds the most pixels any screen shows; llvmpipe
// draws a frame of that many, colour and depth, in well under 100 ms on one
// core, in about 350 MB.
constexpr long long GLUI_MAX_DRAWN_PIXELS = 7680LL * 4320;

// The renderer's own limit, asked of the current GL context the first time
// one answers and kept for the process; 0 x 0 until then, and for good when
// the answer is one no renderer gives (a side under 1024 or over 65536),
// which is said once on stderr.
GLUI_WindowSize glui_renderer_limit();

// width x height cut down to what is drawn: each side within the renderer's
// limit (once a context has said it), then both sides scaled down alike to
// no more than GLUI_MAX_DRAWN_PIXELS in all. The same size when it is
// within both already.
GLUI_WindowSize glui_within_renderer_limit(int width, int height);
