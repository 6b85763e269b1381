// Undoes perspective × look-at to recover the eye and the lens from the
// combined matrix the program leaves on the model-view stack.
#include "camera.h"

// With P the perspective and L the rigid look-at, M = P·L has rows
//   M0 = (f / aspect)·L0,  M1 = f·L1,  M2 = C·L2 + D·e3,  M3 = −L2
// with f = cot(fovy / 2), C = (far + near) / (near − far) and
// D = 2·far·near / (near − far), and L's rotation rows are orthonormal.

#include <GL/glu.h>

#include <cmath>

namespace {

constexpr double DEGREES_PER_RADIAN = 180.0 / 3.14159265358979323846;

double at(const GlMatrices& cam, int row, int col)
{
    return cam.model[col * 4 + row];
}

double row_length(const GlMatrices& cam, int row)
{
    return std::sqrt(at(cam, row, 0) * at(cam, row, 0) + at(cam, row, 1) * at(cam, row, 1) +
                     at(cam, row, 2) * at(cam, row, 2));
}

} // namespace

GlMatrices read_gl_matrices()
{
    GlMatrices cam{};
    glGetDoublev(GL_MODELVIEW_MATRIX, cam.model);
    glGetDoublev(GL_PROJECTION_MATRIX, cam.proj);
    glGetIntegerv(GL_VIEWPORT, cam.view);
    return cam;
}

Vec3 window_position(const GlMatrices& cam, const Vec3& p)
{
    Vec3 w{0, 0, 0};
    gluProject(p.x, p.y, p.z, cam.model, cam.proj, cam.view, &w.x, &w.y, &w.z);
    // GL counts up from the viewport's lower edge.
    w.y = cam.view[1] + cam.view[3] - w.y;
    return w;
}

Vec3 eye_position(const GlMatrices& cam)
{
    // Solve rows 0, 1 and 3 of M·(x, y, z, 1) = 0 by Cramer's rule.
    const int rows[3] = {0, 1, 3};
    double a[3][3];
    double b[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            a[i][j] = at(cam, rows[i], j);
        }
        b[i] = -at(cam, rows[i], 3);
    }
    auto det = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    double out[3];
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                m[i][j] = j == k ? b[i] : a[i][j];
            }
        }
        out[k] = det(m) / d;
    }
    return {out[0], out[1], out[2]};
}

Lens lens(const GlMatrices& cam)
{
    const double f = row_length(cam, 1) / row_length(cam, 3);
    const double aspect = row_length(cam, 1) / row_length(cam, 0);
    // M2 + C·M3 has no rotation part; take C from the largest component.
    int k = 0;
    for (int j = 1; j < 3; ++j) {
        if (std::fabs(at(cam, 3, j)) > std::fabs(at(cam, 3, k))) {
            k = j;
        }
    }
    const double c = -at(cam, 2, k) / at(cam, 3, k);
    const double d = at(cam, 2, 3) + c * at(cam, 3, 3);
    return {2.0 * std::atan(1.0 / f) * DEGREES_PER_RADIAN, aspect, d / (c - 1.0), d / (c + 1.0)};
}

bool finite(const GlMatrices& cam)
{
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(cam.model[i]) || !std::isfinite(cam.proj[i])) {
            return false;
        }
    }
    return true;
}
