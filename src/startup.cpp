// Start-up in its fixed order: window parameters, GLUT, the main window and
// its handlers, the scene defaults, then the panel; main() then enters the
// event loop. The main window is created first and no window after the
// panel. The platform's mends (platform_mends.h) come at their named points.
#include "startup.h"

#include "animation.h"
#include "controls.h"
#include "platform_mends.h"
#include "scene.h"

#include <GL/glut.h>

#include <cstdlib>

void start_up(int* argc, char** argv)
{
    take_program_arguments(argc, argv);

    // Set before glutInit so that -geometry on the command line still wins.
    glutInitWindowPosition(MAIN_WINDOW_X, MAIN_WINDOW_Y);
    glutInitWindowSize(MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT);
    start_tolerating_dead_window_manager(argv[0]);
    glutInit(argc, argv);
    stop_tolerating_dead_window_manager();
    fit_asked_window_to_screen();

    // RGB and single-buffered are both 0: a depth buffer is all that is asked.
    glutInitDisplayMode(GLUT_DEPTH);
    main_window = glutCreateWindow("GLUT test");
    label_main_window();

    glutReshapeFunc(reshape);
    glutDisplayFunc(display);
    glutTimerFunc(TIMER_INTERVAL_MS, timer, 0);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special_key);
    glutMouseFunc(mouse);
    keep_main_window_within_renderer_limit();
    end_program_when_main_window_destroyed();

    // The clear colour and depth test belong to the main window's context.
    init_scene();
    build_panel();
    iconify_windows_if_asked();
}

void quit_program()
{
    std::exit(0);
}
