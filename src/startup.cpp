// Start-up, GLUT's steps in their order: the main window's place and size,
// GLUT itself, the display mode, the main window and its handlers, the scene
// defaults, then the panel; main() then enters the event loop. What X, the
// process and the renderer need beyond these steps comes in at four fenced
// points, one call each (platform/platform.h), never between the steps.
#include "startup.h"

#include "animation.h"
#include "controls.h"
#include "platform/platform.h"
#include "scene.h"

#include <GL/glui.h>
#include <GL/glut.h>

#include <cstdlib>

void start_up(int* argc, char** argv)
{
    // ---- platform: before GLUT (the process, the command line)
    platform_before_glut(argc, argv, {MAIN_WINDOW_X, MAIN_WINDOW_Y, MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT});

    // Set before glutInit so that -geometry on the command line still wins.
    glutInitWindowPosition(MAIN_WINDOW_X, MAIN_WINDOW_Y);
    glutInitWindowSize(MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT);
    glutInit(argc, argv);
    // RGB and single-buffered are both 0: a depth buffer is all that is asked.
    glutInitDisplayMode(GLUT_DEPTH);

    // ---- platform: before the main window (-geometry against the screen)
    platform_before_main_window();

    main_window = glutCreateWindow("GLUT test");

    // ---- platform: after the main window (its labels, size and watchers)
    platform_after_main_window();

    glutReshapeFunc(reshape);
    glutDisplayFunc(display);
    glutTimerFunc(TIMER_INTERVAL_MS, timer, 0);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special_key);
    glutMouseFunc(mouse);

    // The clear colour and depth test belong to the main window's context.
    init_scene();
    build_panel();

    // ---- platform: after the panel (-iconic)
    platform_after_panel(main_window, panel->get_glut_window_id());
}

void quit_program()
{
    std::exit(0);
}
