// One GLUI panel: its GLUT window and Dear ImGui contexts, its controls,
// and its frame loop (build, draw, show, then the callbacks) run for input,
// exposure and requested redisplay. Internal to the library.
#pragma once

#include "control_frame.h"
#include "glut_platform.h"
#include "layout_report.h"
#include "panel_input.h"
#include "window_hints.h"

#include <GL/glui.h> // a call back up: the panel draws each control through its virtual draw

#include <imgui.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace glui_detail {

// GLUT's callbacks for the window (glut_platform.cpp) land in the public
// event handlers below, always with the panel's window current. The window
// itself opens once the panel is built (open), at the size that fits it, so
// that it is never seen at another.
class Panel {
  public:
    Panel(const char* title, int x, int y);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void open_soon();                                // once registered: opens as GLUT's main loop starts
    void open();                                     // the window, now, if it is not open yet
    int window() const;                              // 0 until open
    void add(std::unique_ptr<GLUI_Control> control); // then refits an open window
    void redisplay() const;                          // of an open window

    // GLUT's events for the panel's window, which is current.
    void display();
    void reshape(int width, int height);
    void input(const InputEvent& e);
    void timer(PanelTimer which);
    // Another X client destroyed the window: GLUT's answers about it are
    // nonsense from now on, and nothing is drawn. Safe inside Xlib.
    void cut_off() { window_gone = true; }

    // What its input and its controls ask: a frame now for the input fed
    // so far (its picture follows at the next redisplay); a frame if none
    // has run yet, as input needs the controls' places; the picture again;
    // one of its timers.
    void frame_needed();
    void first_frame();
    void picture_needed();
    void start_timer(unsigned ms, PanelTimer which);
    bool has_drawn() const;

    // For glui_testing.
    long frames() const { return frame_count; }
    const ControlFrame& drawn() const { return shown; }
    const std::vector<std::unique_ptr<GLUI_Control>>& all_controls() const { return controls; }

  private:
    void run_frame(bool show = true); // one ImGui frame, drawn and shown if asked, then the callbacks
    void begin_frame(bool show);      // ImGui's NewFrame with the window's size and the time
    void build(ControlFrame& frame);  // every control draws itself, top to bottom
    void draw_frame();                // ImGui's draw lists into the window, then a swap
    void load_fonts();                // the shared atlas's fonts, once both contexts are made
    ImVec2 measure();                 // the window size that fits the controls
    void fit_window();                // resizes the window to measure(), and fixes it there
    float delta_time();               // seconds since the last frame, never 0
    // A new size from X within the renderer's limit; else false, and the
    // window asked to shrink. Only a reshape asks: a second request before
    // X's answer could undo another client's later resize.
    bool drawable(int w, int h);
    void say_if_off_screen(int width, int height) const; // once, as the window opens

    std::string title;
    int place_x; // where the window opens; negative: where the window system puts it
    int place_y;
    WindowIdentity identity; // its creator's, for its window: the panel is the same program's
    int window_id = 0;
    float scale = 1;                                     // the desktop's, when the panel was made
    bool fonts_loaded = false;                           // see load_fonts
    ImGuiContext* ctx = nullptr;                         // draws the window and takes its input
    ImGuiContext* measure_ctx = nullptr;                 // lays the controls out to size the window
    std::vector<std::unique_ptr<GLUI_Control>> controls; // in the order added
    std::unique_ptr<LayoutReport> layout_report = LayoutReport::if_asked(); // only when a test asks
    ControlFrame shown{this};       // the frames of ctx: focus, arrows, rectangles, callbacks
    ControlFrame measured{nullptr}; // the frames of measure_ctx
    std::unique_ptr<PanelInput> in;
    ImVec4 background;    // the theme's, read once
    long frame_count = 0; // frames run in ctx
    std::chrono::steady_clock::time_point last_frame;

    // The size the latest reshape gave is within the renderer's limit; none
    // came yet: GLUT reshapes a window before its first display.
    bool shown_fits = false;
    bool window_gone = false; // see cut_off
    bool pictured = false;    // a frame was drawn into the window
    int frame_width = 0;      // the window's size as the latest drawn frame found it
    int frame_height = 0;
    bool picture_waits = false; // for a flood of input to arrive (see display)
    std::chrono::steady_clock::time_point picture_waits_since;
    bool window_size(int* w, int* h) const;
};

} // namespace glui_detail
