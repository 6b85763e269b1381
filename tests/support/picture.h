// Where the parts of the main window's picture land for the matrices a frame
// was drawn with: the distance from a pixel to the nearest axis line (the
// axes as view.h models them) and a box the teapot fits in.
#pragma once

#include "camera.h"
#include "image.h"

// Pixels from window point (wx, wy) to the nearest axis segment as `cam`
// projects it (every end point must lie in front of the eye).
double pixels_to_axes(const GlMatrices& cam, double wx, double wy);

// GLUT's wire teapot of size 4 spans about −6.0..6.9 along x, ±3.15 along y
// and ±4 along z around its centre; this box holds it with room to spare.
constexpr Vec3 TEAPOT_HALF_EXTENT{7.5, 3.5, 4.5};

// The window rectangle (window coordinates, geometry.h) that
// holds the projection of a box in the scene.
Box projected_box(const GlMatrices& cam, const Vec3& centre, const Vec3& half_extent, int margin_px);

// The box around the teapot at its current place in the scene.
Box teapot_box(const GlMatrices& cam);
