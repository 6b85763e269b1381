// Start-up in its fixed order: window parameters, GLUT, the main window and
// its handlers, the scene defaults, then the panel; main() then enters the
// event loop. The main window is created first and no window after the
// panel. The platform's mends (platform/) come in at the points marked
// "mend", each named for what it makes up for.
#include "startup.h"

#include "animation.h"
#include "controls.h"
#include "platform/command_line.h"
#include "platform/display_lost.h"
#include "platform/glut_clock.h"
#include "platform/process.h"
#include "platform/stuck_driver.h"
#include "platform/window_size.h"
#include "platform/window_system.h"
#include "scene.h"

#include <GL/glut.h>

#include <cstdlib>

void start_up(int* argc, char** argv)
{
    ignore_broken_pipes_and_watch_memory(); // mend: a reader gone, memory short
    // Mend: --help, --version, every -geometry value checked and completed,
    // -iconic kept for the end of start-up.
    const ProgramOptions options = read_command_line(argc, argv);
    own_standard_descriptors(); // mend: 0, 1 or 2 closed, before anything opens

    // Set before glutInit so that -geometry on the command line still wins.
    glutInitWindowPosition(MAIN_WINDOW_X, MAIN_WINDOW_Y);
    glutInitWindowSize(MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT);
    end_program_when_display_lost();              // mend: the X server gone, at once and in one line
    time_glut_by_the_monotonic_clock();           // mend: timers that a step of the wall clock stops
    tolerate_stale_window_manager_check(argv[0]); // mend: a window manager that died
    glutInit(argc, argv);
    stop_tolerating_stale_window_manager_check();
    fit_asked_window_to_screen(options.geometry); // mend: beyond X, off the screen, or larger than it

    // RGB and single-buffered are both 0: a depth buffer is all that is asked.
    glutInitDisplayMode(GLUT_DEPTH);
    main_window = glutCreateWindow("GLUT test");
    label_main_window();                // mend: WM_CLASS and icon, which GLUT has no call for
    end_program_when_connection_lost(); // mend: the X server gone, whoever handles it first

    // Mend: reshape and display, through a guard that keeps the window
    // within what the renderer can draw.
    glutReshapeFunc(reshape_within_renderer_limit);
    glutDisplayFunc(display_within_renderer_limit);
    glutTimerFunc(TIMER_INTERVAL_MS, timer, 0);
    feed_watchdog_from_the_loop(); // mend: a GL driver stuck under ulimit -v
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special_key);
    glutMouseFunc(mouse);
    restore_asked_window_size();              // mend: the size -geometry asked for, within that limit
    end_program_when_main_window_destroyed(); // mend: destroyed by another X client

    // The clear colour and depth test belong to the main window's context.
    init_scene();
    build_panel();
    iconify_windows_if_asked(options.iconic); // mend: -iconic, without freeglut's wait
}

void quit_program()
{
    std::exit(0);
}
