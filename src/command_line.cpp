// The command line as the program reads it ahead of GLUT. freeglut copies a
// width and height of 0 from XParseGeometry when a -geometry value gives none
// (so "+100+100" ends in a BadValue), and it waits for each window to be
// mapped, which an iconic window under a window manager never is until the
// user restores it; both are mended here, the rest is left to freeglut.
#include "command_line.h"

#include "startup.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

constexpr int X_COORDINATE_MAX = 32767; // X keeps window sizes and places in 16 bits
constexpr int USAGE_ERROR = 2;          // exit status for a command line the program refuses

static const char* const USAGE = R"(Usage: teapot-demo [--help] [--version] [GLUT options]

A yellow wire-frame teapot slides beside white coordinate axes in the window
"GLUT test"; the control panel "GLUI test" opens beside it.

Keys in the main window:
  Esc, Q, q             quit
  r                     switch between the 2D and the 3D view
  Left, Right           orbit the 3D camera around the z axis
  Up, Down              orbit the 3D camera above or below the x-y plane
  Page Up, Page Down    move the 3D camera away or closer

The panel:
  Start / Stop          freeze the teapot, or set it going again
  2D, 3D                the camera: straight down the z axis, or orbiting
  Speed                 degrees of the teapot's path per 100 ms tick, 0 to 10
  Exit                  quit
  Tab moves between the controls; Space or Enter presses the focused one.

GLUT options:
  -display DISPLAY      the X display to open instead of $DISPLAY
  -geometry WxH+X+Y     size and place the main window; either part may be
                        left out, e.g. 320x240, +100+100 or -0-0
  -direct, -indirect    insist on direct rendering, or render through the X server
  -iconic               open both windows iconified
  -gldebug              report OpenGL errors after each frame
  -sync                 synchronous X requests, for debugging

  --help                show this text and exit
  --version             show the version and exit
)";

// Every -geometry value made complete; freeglut reads them during glutInit,
// through argv, so they must outlive it.
static std::list<std::string> completed_geometries;

// `text` with the parts X allows to be left out filled in from the main
// window's defaults, so freeglut receives a size and a place; an empty string
// when X cannot read it or it asks for a window of no pixels.
static std::string complete_geometry(const char* text)
{
    int x = MAIN_WINDOW_X;
    int y = MAIN_WINDOW_Y;
    unsigned width = MAIN_WINDOW_WIDTH;
    unsigned height = MAIN_WINDOW_HEIGHT;
    const int mask = XParseGeometry(text, &x, &y, &width, &height);
    if (mask == NoValue || width == 0 || height == 0) {
        return {};
    }
    width = std::min<unsigned>(width, X_COORDINATE_MAX);
    height = std::min<unsigned>(height, X_COORDINATE_MAX);
    // "-0" is not "+0": it puts the window's far edge on the screen's edge,
    // which freeglut works out from the sign once it knows the screen.
    const char x_sign = (mask & XNegative) != 0 ? '-' : '+';
    const char y_sign = (mask & YNegative) != 0 ? '-' : '+';
    const int x_offset = std::min(std::abs(x), X_COORDINATE_MAX);
    const int y_offset = std::min(std::abs(y), X_COORDINATE_MAX);
    return std::to_string(width) + "x" + std::to_string(height) + x_sign + std::to_string(x_offset) + y_sign +
           std::to_string(y_offset);
}

static void print_and_exit(const char* text)
{
    std::fputs(text, stdout);
    std::exit(0);
}

ProgramOptions read_command_line(int* argc, char** argv)
{
    ProgramOptions options;
    const char* answer = nullptr; // the usage or the version, whichever came first
    const char* bad_geometry = nullptr;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = argv[i];
        const bool has_value = i + 1 < *argc;
        if (std::strcmp(arg, "-display") == 0 && has_value) {
            // Its value is a display name, whatever it looks like.
            argv[kept++] = argv[i++];
        } else if (std::strcmp(arg, "-geometry") == 0 && has_value) {
            std::string full = complete_geometry(argv[i + 1]);
            if (full.empty()) {
                bad_geometry = bad_geometry != nullptr ? bad_geometry : argv[i + 1];
            } else {
                argv[i + 1] = completed_geometries.emplace_back(std::move(full)).data();
            }
            argv[kept++] = argv[i++];
        } else if (std::strcmp(arg, "-iconic") == 0) {
            options.iconic = true;
            continue; // taken out: freeglut would block until the windows were restored
        } else if (answer == nullptr && std::strcmp(arg, "--help") == 0) {
            answer = USAGE;
        } else if (answer == nullptr && std::strcmp(arg, "--version") == 0) {
            answer = "teapot-demo " DEMO_VERSION "\n";
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    *argc = kept;

    if (answer != nullptr) {
        print_and_exit(answer);
    }
    if (bad_geometry != nullptr) {
        std::fprintf(stderr,
                     "teapot-demo: bad -geometry \"%s\": expected WIDTHxHEIGHT+X+Y, a size of at least 1x1 "
                     "and either part optional (e.g. 320x240+10+10, 800x600, +100+100)\n",
                     bad_geometry);
        std::exit(USAGE_ERROR);
    }
    return options;
}
