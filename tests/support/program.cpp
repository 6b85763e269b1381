// In-process start-up of the demo for the tests.
#include "program.h"

#include "display.h"
#include "scene.h"
#include "startup.h"
#include "wait.h"

#include <GL/freeglut.h>
#include <GL/glui_testing.h>

#include <stdexcept>

void start_program(const std::vector<std::string>& args)
{
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    use_private_display();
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
    argc = static_cast<int>(storage.size());
    start_up(&argc, argv.data());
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
    glFinish();
}
