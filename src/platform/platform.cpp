// The four calls start-up makes into the platform layer, in the order each
// needs: what X, the process and the renderer ask for at that point of GLUT's
// start-up, and why there.
#include "platform/platform.h"

#include "platform/display_lost.h"
#include "platform/font_configuration.h"
#include "platform/glut_clock.h"
#include "platform/process_setup.h"
#include "platform/stuck_driver.h"
#include "platform/window_gravity.h"
#include "platform/window_size.h"
#include "platform/window_system.h"

static ProgramOptions options; // the command line's answers, kept for the later points

void platform_before_glut(int* argc, char** argv, const WindowPlace& defaults)
{
    ignore_broken_pipes_and_watch_memory();            // first: a reader gone, memory short
    options = read_command_line(argc, argv, defaults); // --help and --version answer here
    own_standard_descriptors();                        // 0, 1 or 2 closed, before anything opens
    give_next_window_gravity_of(options.geometry);     // the main window is the first mapped
    end_program_when_display_lost();                   // glutInit is the first to reach X
    time_glut_by_the_monotonic_clock();                // glutInit reads freeglut's clock first
    tolerate_stale_window_manager_check(argv[0]);      // glutInit reads the window manager's check window
    start_reading_font_configuration(); // last: the clock's hook and the descriptors are set, no setenv
                                        // follows
}

void platform_before_main_window()
{
    stop_tolerating_stale_window_manager_check();
    fit_asked_window_to_screen(options.geometry); // needs the screen, which glutInit opened
}

void platform_after_main_window()
{
    label_main_window();
    end_program_when_connection_lost(); // on freeglut's connection, which the current window names
    restore_asked_window_size();        // the renderer's limit is known once a context exists
    end_program_when_main_window_destroyed();
    feed_watchdog_from_the_loop();
    finish_reading_font_configuration(); // the panel, built next, looks for its font
}

void platform_after_panel(int main_window, int panel_window)
{
    iconify_windows_if_asked(options.iconic, main_window, panel_window);
}
