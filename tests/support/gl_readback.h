// What the current GL context says back: the pixels of its front buffer (the
// only buffer of a single-buffered window) and its error flags.
#pragma once

#include "image.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

// The rectangle of `width` x `height` pixels at (x, y) of the current
// window, in one read, its depth too when asked; (x, y) is GL's lower left
// corner, the image comes back top row first. Finishes pending drawing first.
Image read_gl_pixels(int x, int y, int width, int height, bool with_depth = false);

// Clears every GL error flag; returns the first one set, or GL_NO_ERROR.
GLenum take_gl_errors();

// For EXPECT_TRUE: no GL error since the last check; the failure names the
// error and `where`.
testing::AssertionResult no_gl_error(const std::string& where);
