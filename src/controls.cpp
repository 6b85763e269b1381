// The control panel and the main window's input handlers. The panel writes
// view_mode and speed itself as live variables; everything else the user
// does reaches the scene through control_cb and the key handlers below.
#include "controls.h"

#include "scene.h"
#include "startup.h"

#include <GL/glui.h>
#include <GL/glut.h>

constexpr int PANEL_X = 660; // screen position, right of the 640-pixel main window
constexpr int PANEL_Y = 0;
constexpr double MIN_DISTANCE = 2.0; // Page Down stops once the eye is this close
constexpr double ZOOM_STEP = 1.0;    // scene units per Page Up / Page Down

void build_panel(void (*callback)(int))
{
    panel = GLUI_Master.create_glui("GLUI test", 0, PANEL_X, PANEL_Y);
    panel->add_button("Start / Stop", ID_START_STOP, callback);
    panel->add_separator();
    view_radio = panel->add_radiogroup(&view_mode, ID_VIEW_MODE, callback);
    panel->add_radiobutton_to_group(view_radio, "2D");
    panel->add_radiobutton_to_group(view_radio, "3D");
    view_radio->set_int_val(START_VIEW_MODE);
    speed_spinner = panel->add_spinner("Speed", GLUI_SPINNER_INT, &speed, ID_SPEED, callback);
    speed_spinner->set_int_limits(SPEED_MIN, SPEED_MAX, GLUI_LIMIT_CLAMP);
    speed_spinner->set_int_val(START_SPEED);
    panel->add_separator();
    panel->add_button("Exit", ID_EXIT, callback);
}

void control_cb(int id)
{
    // The radio group and the spinner need nothing here: the panel has
    // already stored their new values, and the next frame reads them.
    if (id == ID_START_STOP) {
        running = running == 0 ? 1 : 0;
    } else if (id == ID_EXIT) {
        quit_program();
    }
}

void keyboard(unsigned char key, int /*x*/, int /*y*/)
{
    switch (key) {
    case 27:  // Esc: quit
    case 'Q': // quit
    case 'q': // quit
        quit_program();
        break;
    case 'r': // toggle 2D / 3D through the radio group, so the panel follows
        view_radio->set_int_val(view_mode == 0 ? 1 : 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glutPostRedisplay();
        break;
    default: // every other key, R included, does nothing
        break;
    }
}

void special_key(int key, int /*x*/, int /*y*/)
{
    // Each bound is tested before the step, so a value just inside it still
    // takes one more full step.
    switch (key) {
    case GLUT_KEY_LEFT: // orbit clockwise seen from above
        azimuth -= ANGLE_STEP;
        break;
    case GLUT_KEY_UP: // orbit upwards
        if (elevation < ELEVATION_LIMIT) {
            elevation += ANGLE_STEP;
        }
        break;
    case GLUT_KEY_RIGHT: // orbit anticlockwise seen from above
        azimuth += ANGLE_STEP;
        break;
    case GLUT_KEY_DOWN: // orbit downwards
        if (elevation > -ELEVATION_LIMIT) {
            elevation -= ANGLE_STEP;
        }
        break;
    case GLUT_KEY_PAGE_UP: // move away
        distance += ZOOM_STEP;
        break;
    case GLUT_KEY_PAGE_DOWN: // move closer
        if (distance > MIN_DISTANCE) {
            distance -= ZOOM_STEP;
        }
        break;
    default: // other special keys do nothing and redraw nothing
        return;
    }
    glutPostRedisplay();
}

void mouse(int /*button*/, int /*state*/, int /*x*/, int /*y*/) {}
