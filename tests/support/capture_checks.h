// Judging a capture of the main window by what the camera model (view.h)
// says it must show: the white axes where a camera puts them, and the box
// the teapot may cover.
#pragma once

#include "geometry.h"
#include "image.h"
#include "view.h"

#include <gtest/gtest.h>

// The screen box the teapot can cover anywhere on its path (x from -5 to 5
// plus its own size, at y = 5, z = 0) as `camera` sees it; the whole window
// when part of it is out of view.
Box teapot_swept_region(const Camera& camera, int width = 640, int height = 480);

// Whether the white axes and ticks of the picture lie where `camera` puts
// them: points along every line must be white (unless the teapot may stand
// in front), and no pixel well away from all lines may be.
testing::AssertionResult axes_seen_from(const Image& picture, const Camera& camera);

// The axes in the 2D view as a person would put it: y a vertical line
// through the centre column, x a horizontal one through the centre row.
testing::AssertionResult axes_in_2d(const Image& picture);
