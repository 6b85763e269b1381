// The scene: its state with start values, the camera, and the drawing of one
// frame (a yellow wire teapot beside white axes with tick marks).
#include "scene.h"

#include "platform/window_size.h"

#include <GL/glut.h>

#include <cmath>

int main_window = 0;
int window_width = 0;
int window_height = 0;
int running = 0;
int view_mode = 0;
int speed = 0;
double phase = 0.0;
double distance = 0.0;
double azimuth = 0.0;
double elevation = 0.0;
double teapot_x = 0.0;
double teapot_y = 0.0;
double teapot_z = 0.0;

GLUI* panel = nullptr;
GLUI_RadioGroup* view_radio = nullptr;
GLUI_Spinner* speed_spinner = nullptr;

void init_scene()
{
    glClearColor(0, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    distance = START_DISTANCE;
    azimuth = START_AZIMUTH;
    elevation = START_ELEVATION;
    teapot_x = TEAPOT_START_X;
    teapot_y = TEAPOT_START_Y;
    teapot_z = 0.0;
    phase = 0.0;
    running = 1;
}

void reshape(int width, int height)
{
    window_width = width;
    window_height = height;
    // Past the renderer's limit a frame would crash it: GLUT is asked for
    // a smaller window and calls reshape again with its size.
    shrink_if_past_renderer_limit(width, height);
    glViewport(0, 0, width, height);

    // No matrix mode is ever selected: perspective and look-at both go onto
    // the model-view matrix, and the projection matrix stays the identity.
    glLoadIdentity();
    // A minimised window can report a zero size; the aspect ratio then uses
    // 1 pixel instead, so no infinity or NaN ever reaches the matrix.
    const double aspect = static_cast<double>(width > 0 ? width : 1) / (height > 0 ? height : 1);
    gluPerspective(FIELD_OF_VIEW, aspect, NEAR_PLANE, FAR_PLANE);

    if (view_mode != 0) {
        const double eye_x = distance * std::cos(elevation) * std::cos(azimuth);
        const double eye_y = distance * std::cos(elevation) * std::sin(azimuth);
        const double eye_z = distance * std::sin(elevation);
        gluLookAt(eye_x, eye_y, eye_z, 0, 0, 1, 0, 0, 1);
    } else {
        gluLookAt(0, 0, EYE_2D_HEIGHT, 0, 0, 0, 0, 1, 0);
    }
}

// The axes as segment end points: y and x both ways, z upwards only, then
// ten ticks along +x and ten up +z, all parallel to y.
static void draw_axes()
{
    glVertex3d(0, -40, 0);
    glVertex3d(0, 40, 0);
    glVertex3d(-40, 0, 0);
    glVertex3d(40, 0, 0);
    glVertex3d(0, 0, 0);
    glVertex3d(0, 0, 20);
    for (int i = 1; i <= 10; ++i) {
        glVertex3d(i, 1, 0);
        glVertex3d(i, -1, 0);
    }
    for (int i = 1; i <= 10; ++i) {
        glVertex3d(0, 1, i);
        glVertex3d(0, -1, i);
    }
}

void display()
{
    if (!renderer_draws(window_width, window_height)) {
        return; // the shrink that reshape asked for brings a frame of its own
    }
    reshape(window_width, window_height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glPushMatrix();
    glColor3d(1, 1, 0);
    glTranslated(teapot_x, teapot_y, teapot_z);
    glLineWidth(1.0);
    glutWireTeapot(4.0);
    glPopMatrix();

    glPushMatrix();
    glColor3d(1, 1, 1);
    glLineWidth(2.0);
    glBegin(GL_LINES);
    draw_axes();
    glEnd();
    glPopMatrix();

    // Single-buffered: the frame is already in the visible buffer.
    glFlush();
}
