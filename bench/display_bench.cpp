// The cost of one frame: the demo's display() against the floor's, each
// drawn into the demo's real main window on a private Xvfb and finished
// (glFinish), so the figure includes Mesa's rasterising, not just the calls.
#include "display.h"
#include "floor_scene.h"
#include "program.h"
#include "scene.h"

#include <GL/glut.h>
#include <benchmark/benchmark.h>

namespace {

void demo_display(benchmark::State& state)
{
    glutSetWindow(main_window);
    while (state.KeepRunning()) {
        display();
        glFinish();
    }
}

void floor_display(benchmark::State& state)
{
    glutSetWindow(main_window);
    floor_scene::width = window_width;
    floor_scene::height = window_height;
    while (state.KeepRunning()) {
        floor_scene::display();
        glFinish();
    }
    // Leave the window as the demo would draw it.
    display();
    glFinish();
}

} // namespace

BENCHMARK(demo_display)->Unit(benchmark::kMicrosecond);
BENCHMARK(floor_display)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    use_private_display();
    start_program();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
