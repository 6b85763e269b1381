// The main window's picture and camera, drawn by the program's own start-up
// and read back with glReadPixels.
#include "probe.h"
#include "program.h"
#include "scene.h"

#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

TEST(Scene, DrawsYellowTeapotOnBlack)
{
    start_program();
    draw_frame();
    GLdouble model[16];
    GLdouble proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    double wx = 0, wy = 0, wz = 0;
    gluProject(teapot_x, teapot_y, teapot_z, model, proj, view, &wx, &wy, &wz);
    EXPECT_TRUE(probe_near(static_cast<int>(wx), static_cast<int>(wy), YELLOW, 6));
    EXPECT_TRUE(probe_pixel(2, 2, BLACK));
}
