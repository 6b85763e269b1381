// Start-up in its fixed order: window parameters, GLUT, the main window and
// its handlers, the scene defaults, then the panel. The main window is
// created first and no window after the panel.
#include "startup.h"

#include "animation.h"
#include "controls.h"
#include "scene.h"

#include <GL/glut.h>

#include <cstdlib>

constexpr int MAIN_WINDOW_X = 0; // screen position, pixels
constexpr int MAIN_WINDOW_Y = 0;
constexpr int MAIN_WINDOW_WIDTH = 640; // client area, pixels
constexpr int MAIN_WINDOW_HEIGHT = 480;

void start_up(int* argc, char** argv)
{
    // Set before glutInit so that -geometry on the command line still wins.
    glutInitWindowPosition(MAIN_WINDOW_X, MAIN_WINDOW_Y);
    glutInitWindowSize(MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT);
    glutInit(argc, argv);
    // RGB and single-buffered are both 0: a depth buffer is all that is asked.
    glutInitDisplayMode(GLUT_DEPTH);
    main_window = glutCreateWindow("GLUT test");

    glutReshapeFunc(reshape);
    glutDisplayFunc(display);
    glutTimerFunc(TIMER_INTERVAL_MS, timer, 0);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special_key);
    glutMouseFunc(mouse);

    // The clear colour and depth test belong to the main window's context.
    init_scene();
    build_panel();
}

void quit_program()
{
    std::exit(0);
}
