// The points at which start-up makes up for the platform's faults; each one
// hands the work to the file that knows the fault (command_line.cpp,
// viewport_limit.cpp, window_system.cpp).
#include "platform_mends.h"

#include "command_line.h"
#include "scene.h"
#include "viewport_limit.h"
#include "window_system.h"

#include <GL/glui.h>
#include <GL/glut.h>

#include <cstdio>

static ProgramOptions options; // what the command line asked of the program itself

void take_program_arguments(int* argc, char** argv)
{
    options = read_command_line(argc, argv);
}

// X takes any place it can hold, on the screen or not; the user is told
// once, and the window opens there all the same.
static void say_if_off_screen()
{
    const int x = glutGet(GLUT_INIT_WINDOW_X);
    const int y = glutGet(GLUT_INIT_WINDOW_Y);
    const int width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    const int screen_width = glutGet(GLUT_SCREEN_WIDTH);
    const int screen_height = glutGet(GLUT_SCREEN_HEIGHT);
    if (x >= screen_width || y >= screen_height || x + width <= 0 || y + height <= 0) {
        std::fprintf(stderr,
                     "teapot-demo: the %dx%d main window at %+d%+d lies wholly outside the %dx%d screen\n",
                     width, height, x, y, screen_width, screen_height);
    }
}

void start_tolerating_dead_window_manager(const char* program_path)
{
    tolerate_stale_window_manager_check(program_path);
}

void stop_tolerating_dead_window_manager()
{
    stop_tolerating_stale_window_manager_check();
}

void fit_asked_window_to_screen()
{
    // Before the cap: freeglut placed a "-" offset by the size asked for.
    say_if_off_screen();
    cap_initial_window_size();
}

void label_main_window()
{
    set_window_class();
    set_window_icon();
}

// The main window's reshape handler as GLUT calls it.
static void reshape_within_renderer_limit(int width, int height)
{
    reshape(width, height);
    if (beyond_renderer_limit(width, height)) {
        shrink_to_renderer_limit(width, height);
    }
}

// The main window's display handler as GLUT calls it: a frame at a size the
// renderer cannot draw would crash it, and the shrink brings a frame of its
// own at the smaller size.
static void display_within_renderer_limit()
{
    if (beyond_renderer_limit(window_width, window_height)) {
        shrink_to_renderer_limit(window_width, window_height);
        return;
    }
    display();
}

void keep_main_window_within_renderer_limit()
{
    glutReshapeFunc(reshape_within_renderer_limit);
    glutDisplayFunc(display_within_renderer_limit);
    restore_asked_window_size();
}

void end_program_when_main_window_destroyed()
{
    end_with_main_window();
}

// freeglut's own -iconic would wait inside glutCreateWindow until the user
// restored each window, with nothing answering in the meantime. Without a
// window manager there is no icon to go to, and the windows stay as they
// are, as X leaves them.
void iconify_windows_if_asked()
{
    if (!options.iconic || !window_manager_running()) {
        return;
    }
    glutSetWindow(panel->get_glut_window_id());
    glutIconifyWindow();
    glutSetWindow(main_window);
    glutIconifyWindow();
}
