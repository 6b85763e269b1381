// In-process start-up of the demo for the tests.
#include "program.h"

#include "controls.h"
#include "display.h"
#include "scene.h"
#include "startup.h"
#include "wait.h"

#include <GL/freeglut.h>
#include <GL/glui_testing.h>

#include <stdexcept>

namespace {

// Set before start_up is called, so start-up is attempted once per process; later calls return at
// once and their arguments are ignored.
bool started = false;

void blank_display()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
}

} // namespace

void run_start_up(const std::vector<std::string>& args)
{
    if (started) {
        return;
    }
    started = true;
    use_private_display();
    // Static, like argv and argc below, so that pointers kept by the start-up code stay valid
    // after this function returns. All strings are in place before their addresses are taken,
    // since growing the vector would move them.
    static std::vector<std::string> storage;
    storage.assign({"teapot-demo"});
    storage.insert(storage.end(), args.begin(), args.end());
    static std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    for (auto& s : storage) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    static int argc = 0;
    // The closing null is not counted: with two arguments argc is 3 and argv has 4 entries.
    argc = static_cast<int>(storage.size());
    start_up(&argc, argv.data());
}

bool program_started()
{
    return started;
}

void start_program(const std::vector<std::string>& args)
{
    run_start_up(args);
    // Both windows shown, as they are by the time a user can do anything.
    if (!wait_until(
            [] { return window_width > 0 && window_height > 0 && glui_testing::frame_count(panel) > 0; }, 10s,
            pump_events)) {
        throw std::runtime_error("the windows were never shown");
    }
}

void pump_events()
{
    glutMainLoopEvent();
}

void draw_frame()
{
    glutSetWindow(main_window);
    display();
    // Waits until the drawing is complete, so pixels read next belong to this frame.
    glFinish();
}

void reset_scene()
{
    glutSetWindow(main_window);
    init_scene();
    running = 0;
    // Set through the controls rather than behind them, so the panel shows the same values. The
    // controls must exist, so the program has to be started first.
    view_radio->set_int_val(START_VIEW_MODE);
    speed_spinner->set_int_val(START_SPEED);
}

int other_window()
{
    // A missing panel, or one without a window id above 0, falls through to the scratch window.
    if (panel != nullptr && panel->get_glut_window_id() > 0) {
        return panel->get_glut_window_id();
    }
    // GLUT window ids start at 1, so 0 means not yet made; later calls reuse the same window.
    static int scratch = 0;
    if (scratch == 0) {
        const int current = glutGetWindow();
        // Below the main window, so it never covers a pixel the tests read.
        glutInitWindowPosition(0, 600);
        glutInitWindowSize(64, 64);
        scratch = glutCreateWindow("scratch");
        // GLUT needs a display callback for each window before it can be shown.
        glutDisplayFunc(blank_display);
        // Creating a window makes it current, so the earlier one is put back.
        glutSetWindow(current);
    }
    return scratch;
}
