// The largest window the renderer is asked to draw, and a window's size kept
// within it whatever another X client does: one rule for the panel's windows
// and for the program's own. Beyond GL_MAX_VIEWPORT_DIMS (16384 pixels for
// Mesa's llvmpipe) a frame crashes the renderer, and a frame of more pixels
// than the largest screens show costs gigabytes and more than a timer tick
// to draw in software.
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

// Guards the current GLUT window, whose GL context must be current, and
// from then on every other window of its X connection from that window's
// first ConfigureNotify. The renderer, asking a guarded window's size with
// XGetGeometry whenever it sets up its buffers, is told the size within
// glui_within_renderer_limit, whatever X's own is: another client can make
// the window larger at any moment, before the program hears of it and
// shrinks it (its reshape handler), and llvmpipe cannot come back from
// buffers of 32705 pixels or more. A ConfigureNotify that another client
// sent (XSendEvent: nothing changed in X) is dropped before GLUT reads it.
void glui_guard_window_size();
