// A yellow wire-frame teapot sliding beside white coordinate axes, with a
// control panel window. Keys in the main window:
//   Esc, Q, q          quit
//   r                  toggle the 2D and 3D views
//   Left / Right       orbit the 3D camera around the z axis
//   Up / Down          orbit the 3D camera above or below the x-y plane
//   Page Up / Down     move the 3D camera away or closer
#include "startup.h"

#include <GL/glut.h>

int main(int argc, char** argv)
{
    start_up(&argc, argv);
    glutMainLoop();
    return 0;
}
