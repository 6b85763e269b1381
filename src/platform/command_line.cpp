// The command line as the program reads it ahead of GLUT. freeglut copies a
// width and height of 0 from XParseGeometry when a -geometry value gives none
// (so "+100+100" ends in a BadValue), Xlib lets a number wrap past the 16
// bits X keeps (and negates INT_MIN), and freeglut waits for each window to be
// mapped, which an iconic window under a window manager never is until the
// user restores it; both are mended here, the rest is left to freeglut.
#include "platform/command_line.h"

#include "usage_text.h"

#include <GL/glui_printable.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

constexpr int X_COORDINATE_MAX = 32767; // X keeps window sizes and places in 16 bits

// The usage's opening; the lists of keys, controls and options follow it,
// made from data/usage.txt (as the manual page's are).
static const char* const USAGE_HEAD = R"(Usage: teapot-demo [--help] [--version] [GLUT options]

A yellow wire-frame teapot slides beside white coordinate axes in the window
"GLUT test"; the control panel "GLUI test" opens beside it.

)";

// As GNU programs give it: the version, the copyright, the licence and the
// warranty there is not.
static const char* const VERSION_TEXT = "teapot-demo " DEMO_VERSION "\n"
                                        "Copyright (C) " DEMO_COPYRIGHT "\n"
                                        "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                        "This is free software: you are free to change and redistribute it.\n"
                                        "There is NO WARRANTY, to the extent permitted by law.\n";

// What a -geometry value may be, as the line that refuses one says it.
static const char* const GEOMETRY_GRAMMAR =
    "expected WIDTHxHEIGHT+X+Y, a size of at least 1x1, no number above 32767 and either part optional "
    "(e.g. 320x240+10+10, 800x600, +100+100)";
static const char NO_VALUE[] = ""; // what a -geometry at the end of the line is refused as

// Every -geometry value made complete; freeglut reads them during glutInit,
// through argv, so they must outlive it.
static std::list<std::string> completed_geometries;

// One number of a geometry at `*at`, digits only, moved past; false when
// there is none or it is beyond what X holds. The digits are bounded as they
// are read, so no length of them can overflow.
static bool read_bounded(const char** at, int* value)
{
    const char* p = *at;
    int result = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        result = result * 10 + (*p - '0');
        if (result > X_COORDINATE_MAX) {
            return false;
        }
    }
    if (p == *at) {
        return false;
    }
    *at = p;
    *value = result;
    return true;
}

// An offset after its "+" or "-": X also takes a sign of its own, "+-5"
// being 5 pixels left of the screen's edge.
static bool read_offset(const char** at, int* value)
{
    const char sign = **at;
    if (sign == '+' || sign == '-') {
        ++*at;
    }
    if (!read_bounded(at, value)) {
        return false;
    }
    *value = sign == '-' ? -*value : *value;
    return true;
}

// `text` as X reads it, [=][WIDTH][{xX}HEIGHT][{+-}X[{+-}Y]], with the parts
// left out filled in from the main window's `defaults`, so freeglut receives a
// size and a place; an empty string when X cannot read it, it asks for a
// window of no pixels, or a number is beyond the 16 bits X keeps.
static std::string complete_geometry(const char* text, const WindowPlace& defaults)
{
    int width = defaults.width;
    int height = defaults.height;
    int x = defaults.x;
    int y = defaults.y;
    char x_sign = '+';
    char y_sign = '+';
    const char* at = text;
    at += *at == '=' ? 1 : 0;
    // As in X, a value that starts with neither a sign nor "x" starts with
    // the width.
    if (*at != '+' && *at != '-' && *at != 'x' && *at != 'X' && !read_bounded(&at, &width)) {
        return {};
    }
    if (*at == 'x' || *at == 'X') {
        ++at;
        if (!read_bounded(&at, &height)) {
            return {};
        }
    }
    // "-0" is not "+0": it puts the window's far edge on the screen's edge,
    // which freeglut works out from the sign once it knows the screen.
    if (*at == '+' || *at == '-') {
        x_sign = *at++;
        if (!read_offset(&at, &x)) {
            return {};
        }
        if (*at == '+' || *at == '-') {
            y_sign = *at++;
            if (!read_offset(&at, &y)) {
                return {};
            }
        }
    }
    if (*at != '\0' || width == 0 || height == 0) {
        return {};
    }
    return std::to_string(width) + "x" + std::to_string(height) + x_sign + std::to_string(x) + y_sign +
           std::to_string(y);
}

// A write that fails (a full disk, a closed pipe, >/dev/full) is said on
// stderr and ends the program with status 1, as GNU programs do, rather than
// passing for a success.
[[noreturn]] static void print_and_exit(const std::string& text)
{
    errno = 0;
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "teapot-demo: write error: %s\n", errno != 0 ? std::strerror(errno) : "unknown");
        std::exit(EXIT_FAILURE);
    }
    std::exit(0);
}

ProgramOptions read_command_line(int* argc, char** argv, const WindowPlace& defaults)
{
    ProgramOptions options;
    std::string answer; // the usage or the version, whichever came first
    const char* bad_geometry = nullptr;
    bool display_without_value = false;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = argv[i];
        const bool has_value = i + 1 < *argc;
        if (std::strcmp(arg, "-display") == 0 && has_value) {
            // Its value is a display name, whatever it looks like.
            argv[kept++] = argv[i++];
        } else if (std::strcmp(arg, "-display") == 0) {
            // freeglut would end with status 1 and a word of its own.
            display_without_value = true;
            continue;
        } else if (std::strcmp(arg, "-geometry") == 0 && !has_value) {
            // freeglut would end with status 1 and a word of its own.
            bad_geometry = bad_geometry != nullptr ? bad_geometry : NO_VALUE;
            continue;
        } else if (std::strcmp(arg, "-geometry") == 0) {
            options.geometry = argv[i + 1];
            std::string full = complete_geometry(argv[i + 1], defaults);
            if (full.empty()) {
                bad_geometry = bad_geometry != nullptr ? bad_geometry : argv[i + 1];
            } else {
                argv[i + 1] = completed_geometries.emplace_back(std::move(full)).data();
            }
            argv[kept++] = argv[i++];
        } else if (std::strcmp(arg, "-iconic") == 0) {
            options.iconic = true;
            continue; // taken out: freeglut would block until the windows were restored
        } else if (answer.empty() && std::strcmp(arg, "--help") == 0) {
            answer = std::string(USAGE_HEAD) + USAGE_TABLES;
        } else if (answer.empty() && std::strcmp(arg, "--version") == 0) {
            answer = VERSION_TEXT;
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    *argc = kept;

    if (!answer.empty()) {
        print_and_exit(answer);
    }
    if (display_without_value) {
        std::fprintf(stderr, "teapot-demo: -display needs a value: the X display to open, such as :0\n");
        std::exit(USAGE_ERROR);
    }
    if (bad_geometry == NO_VALUE) {
        std::fprintf(stderr, "teapot-demo: -geometry needs a value: %s\n", GEOMETRY_GRAMMAR);
        std::exit(USAGE_ERROR);
    }
    if (bad_geometry != nullptr) {
        std::fprintf(stderr, "teapot-demo: bad -geometry %s: %s\n", glui_quoted(bad_geometry).c_str(),
                     GEOMETRY_GRAMMAR);
        std::exit(USAGE_ERROR);
    }
    return options;
}
