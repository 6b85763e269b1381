// Start-up in its fixed order: window parameters, GLUT, the main window and
// its handlers, the scene defaults, then the panel. The main window is
// created first and no window after the panel.
#include "startup.h"

#include "animation.h"
#include "command_line.h"
#include "controls.h"
#include "scene.h"
#include "viewport_limit.h"
#include "window_system.h"

#include <GL/glui.h>
#include <GL/glut.h>

#include <cstdlib>

// Both windows go to their icons once they exist. freeglut's own -iconic
// would wait inside glutCreateWindow until the user restored each window,
// with nothing answering in the meantime. Without a window manager there is
// no icon to go to, and the windows stay as they are, as X leaves them.
static void iconify_windows()
{
    if (!window_manager_running()) {
        return;
    }
    glutSetWindow(panel->get_glut_window_id());
    glutIconifyWindow();
    glutSetWindow(main_window);
    glutIconifyWindow();
}

void start_up(int* argc, char** argv)
{
    const ProgramOptions options = read_command_line(argc, argv);
    // Set before glutInit so that -geometry on the command line still wins.
    glutInitWindowPosition(MAIN_WINDOW_X, MAIN_WINDOW_Y);
    glutInitWindowSize(MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT);
    init_glut(argc, argv);
    cap_initial_window_size();
    // RGB and single-buffered are both 0: a depth buffer is all that is asked.
    glutInitDisplayMode(GLUT_DEPTH);
    main_window = glutCreateWindow("GLUT test");
    // The panel takes its class and icon from this window, the one current
    // when it is made.
    set_window_class();
    set_window_icon();
    restore_asked_window_size();

    glutReshapeFunc(reshape);
    glutDisplayFunc(display);
    glutTimerFunc(TIMER_INTERVAL_MS, timer, 0);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special_key);
    glutMouseFunc(mouse);
    end_with_main_window();

    // The clear colour and depth test belong to the main window's context.
    init_scene();
    build_panel();
    if (options.iconic) {
        iconify_windows();
    }
}

void quit_program()
{
    std::exit(0);
}
