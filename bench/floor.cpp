// The benchmarks' floor: a bare GLUT program that draws the demo's frame in
// one 640 x 480 window at (0, 0) on the same 100 ms timer, with no input
// handlers; `--panel SCALE` adds the second window a GLUT panel would be
// (floor_panel.h). SIGUSR1 stops the animation (the timer keeps ticking, as
// the demo's does when stopped); the benchmark ends it with a signal.
#include "floor_panel.h"
#include "floor_scene.h"

#include <GL/glut.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

volatile std::sig_atomic_t animating = 1;

void stop_animating(int /*signal*/)
{
    animating = 0;
}

void timer(int /*value*/)
{
    if (animating != 0) {
        glutPostRedisplay();
        floor_scene::advance();
    }
    glutTimerFunc(100, timer, 0);
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGUSR1, stop_animating);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(640, 480);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DEPTH);
    glutCreateWindow("GLUT floor");
    glutReshapeFunc(floor_scene::reshape);
    glutDisplayFunc(floor_scene::display);
    glutTimerFunc(100, timer, 0);
    floor_scene::init();
    if (argc == 3 && std::strcmp(argv[1], "--panel") == 0) {
        floor_panel::open(std::atof(argv[2]));
    }
    glutMainLoop();
    return 0;
}
