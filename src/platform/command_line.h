// The few arguments the program answers itself before GLUT reads the command
// line: --help, --version, a check of every -geometry value, and -iconic,
// which the program carries out itself once both windows exist.
#pragma once

constexpr int USAGE_ERROR = 2; // exit status for a command line the program refuses

struct WindowPlace {
    int x; // screen position, pixels
    int y;
    int width; // client area, pixels
    int height;
};

struct ProgramOptions {
    bool iconic = false;            // -iconic was given: iconify both windows once they exist
    const char* geometry = nullptr; // the last -geometry value as given, which freeglut uses
};

// --help or --version: prints the usage or the version and exits with 0,
// before any display is opened (with 1 and a line on stderr when standard
// output cannot be written). A -geometry value that X cannot read or hold
// (a number beyond 32767), or -geometry with no value: one line on stderr
// and exit status 2. Otherwise every -geometry value is made
// complete (the parts it left out take the main window's `defaults`),
// -iconic is taken out of argc / argv, and everything else is left for
// glutInit.
ProgramOptions read_command_line(int* argc, char** argv, const WindowPlace& defaults);
