// Scene state shared by every module of the demo, the camera and the frame.
// Each variable exists once for the whole process and is touched only on the
// GLUT event-loop thread, so nothing here is locked.
#pragma once

class GLUI;
class GLUI_RadioGroup;
class GLUI_Spinner;

// Angles are kept in radians converted with this short pi, multiplied first
// and divided second, so that every derived constant is the same double.
constexpr double PI_APPROX = 3.141592;
constexpr double degrees_to_radians(double degrees)
{
    return degrees * PI_APPROX / 180.0;
}

constexpr double ANGLE_STEP = degrees_to_radians(5.0);       // one orbit step, radians
constexpr double ELEVATION_LIMIT = degrees_to_radians(85.0); // orbit stops stepping past this
constexpr double START_AZIMUTH = degrees_to_radians(60.0);   // radians, from +x towards +y
constexpr double START_ELEVATION = degrees_to_radians(25.0); // radians, above the x-y plane
constexpr double START_DISTANCE = 50.0;                      // scene units from the origin
constexpr double EYE_2D_HEIGHT = 50.0; // the 2D camera looks down the z axis from here, scene units

constexpr double TEAPOT_SWING = 5.0;            // half the teapot's travel along x, scene units
constexpr double TEAPOT_START_X = TEAPOT_SWING; // phase 0 puts it at the +x end of its swing
constexpr double TEAPOT_START_Y = 5.0;          // above the x axis, clear of it; scene units

constexpr double FIELD_OF_VIEW = 30.0; // vertical, degrees
constexpr double NEAR_PLANE = 1.0;     // scene units in front of the eye
constexpr double FAR_PLANE = 100.0;    // scene units in front of the eye

// The scene's variables, each once for the whole process and starting at 0.
// The tests keep a copy of each (tests/support/snapshot.h), and
// SceneState.SnapshotCopiesEveryVariableSceneHDeclares fails when one is
// missing there.
extern int main_window;   // GLUT identifier of the main window
extern int window_width;  // last width given to reshape, pixels
extern int window_height; // last height given to reshape, pixels
extern int running;       // 1: the timer animates and redraws; 0: stopped
extern int view_mode;     // 0: 2D camera; 1: 3D orbit camera (panel live variable)
extern int speed;         // degrees of phase per timer tick (panel live variable)
extern double phase;      // animation phase, radians, grows without bound
extern double distance;   // orbit camera distance from the origin, scene units
extern double azimuth;    // orbit angle in the x-y plane from +x, radians
extern double elevation;  // orbit angle above the x-y plane, radians
extern double teapot_x;   // teapot position, scene units; the timer moves it
extern double teapot_y;   // stays TEAPOT_START_Y after init_scene, scene units
extern double teapot_z;   // stays 0, scene units

extern GLUI* panel;                 // the control panel window
extern GLUI_RadioGroup* view_radio; // the 2D / 3D choice
extern GLUI_Spinner* speed_spinner; // the speed spinner

void init_scene(); // starting values; the main window must be current

// Viewport and camera; also the first step of a frame. A size past what the
// renderer draws asks GLUT for a smaller window.
void reshape(int width, int height);
// Draws one frame into the visible buffer; none at a size past what the
// renderer draws.
void display();
