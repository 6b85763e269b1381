// The main window's projection read back from GL: the matrices the program left,
// window positions of scene points, and the eye and lens recovered from them,
// so tests check the camera by its effect rather than by its calls.
#pragma once

#include "geometry.h"

#include <GL/gl.h>

// The matrices and viewport GL holds; the one camera type of the tests is
// the user's view of it (Camera, view.h), which these let a test check.
struct GlMatrices {
    GLdouble model[16]; // column-major, as GL gives it
    GLdouble proj[16];
    GLint view[4]; // x, y, width, height
};

// The current context's model-view and projection matrices and viewport.
GlMatrices read_gl_matrices();

// Window coordinates of scene point p, as the tests' images use them (origin
// at the top left of the viewport, which fills the window; y down), with the
// depth 0..1 as z.
Vec3 window_position(const GlMatrices& cam, const Vec3& p);

// The eye: the one point that the combined matrix sends to clip x = y = w = 0.
Vec3 eye_position(const GlMatrices& cam);

// The perspective that is multiplied onto a look-at in the combined matrix.
struct Lens {
    double fovy_degrees;
    double aspect; // width / height
    double near_plane;
    double far_plane;
};
Lens lens(const GlMatrices& cam);

// True when every entry of both matrices is a finite number.
bool finite(const GlMatrices& cam);
