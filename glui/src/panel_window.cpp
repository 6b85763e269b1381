// A panel's life and its frame loop: creating its window and ImGui
// contexts, one frame (build, draw, show, then the queued callbacks),
// display and reshape, and sizing the window to the controls.
#include "panel_window.h"
#include "message.h"

#include "current_scopes.h"
#include "fonts.h"
#include "imgui_compat.h"
#include "layout.h"
#include "memory.h"
#include "scale.h"
#include "theme.h"
#include "x_display.h"

#include <GL/glui_renderer_limit.h>
#include <backends/imgui_impl_opengl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace glui_detail {

constexpr float MEASURE_SPACE = 100000.0F; // a display no panel outgrows
constexpr int MEASURE_FRAMES = 3;          // auto-fit settles on the second frame
// The longest the picture waits for a flood of input to arrive: two
// periods of the program's own timer.
constexpr auto PICTURE_WAIT = std::chrono::milliseconds(200);

// A context for the panel, drawn into its window or only measuring it. Its
// atlas is its own, or that of the shown context, `shared_fonts`; the fonts
// come once both contexts are made (Panel::load_fonts).
static ImGuiContext* new_context(ImFontAtlas* shared_fonts, float scale, bool drawn)
{
    check_imgui_allocations();
    ImGuiContext* c = ImGui::CreateContext(shared_fonts);
    ContextScope scope(c);
    if (!drawn) {
        configure_undrawn(ImGui::GetIO());
    }
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the program writes no files
    io.LogFilename = nullptr;
    // No ImGui navigation: the panel keeps its own keyboard focus
    // (control_frame), and ImGui hears keys only while the field is edited.
    configure_input(io);
    // Nothing redraws the panel on a clock, so a blinking cursor would freeze
    // in whichever phase the last event left it.
    io.ConfigInputTextCursorBlink = false;
    apply_theme(ImGui::GetStyle());
    scale_style(ImGui::GetStyle(), scale); // padding, spacing and borders at the desktop's scale
    return c;
}

// A double-buffered top-level window of its creator's WM_CLASS and icon,
// mapped without taking the keyboard focus;
// GLUT's initial window settings, which creating it needs, are put back for
// the program's later windows.
static int create_window(const char* title, int x, int y, ImVec2 size, const WindowIdentity& identity)
{
    const int mode = glutGet(GLUT_INIT_DISPLAY_MODE);
    const int init_x = glutGet(GLUT_INIT_WINDOW_X);
    const int init_y = glutGet(GLUT_INIT_WINDOW_Y);
    const int init_w = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int init_h = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    const bool placed = x >= 0 && y >= 0;
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowPosition(placed ? x : -1, placed ? y : -1);
    glutInitWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
    int window = 0;
    {
        // Opened by the program, not by the user: the keyboard stays with
        // the window that has it (the main window, at start).
        OpeningUnfocused unfocused(title);
        window = glutCreateWindow(title); // and makes it current
    }
    set_window_identity(identity);
    register_callbacks();
    glutInitDisplayMode(static_cast<unsigned>(mode));
    glutInitWindowPosition(init_x, init_y);
    glutInitWindowSize(init_w, init_h);
    return window;
}

Panel::Panel(const char* title, int x, int y)
    : title(title), place_x(x), place_y(y), identity(current_window_identity())

{
    // Everything but the window is made now, on the X connection of the
    // window that is current (the program's), so that the window can open
    // at its final size.
    scale = current_display_scale();
    ctx = new_context(nullptr, scale, true);
    ImFontAtlas* shown_fonts = nullptr;
    {
        ContextScope scope(ctx);
        shown_fonts = ImGui::GetIO().Fonts;
    }
    measure_ctx = new_context(shown_fonts, scale, false);
    in = std::make_unique<PanelInput>(*this, ctx, shown);
    background = background_colour();
    load_fonts();
}

void Panel::open_soon()
{
    // The program adds its controls after create_glui; GLUT's loop, where
    // this timer runs first, starts once they are all there.
    start_timer(0, PanelTimer::open);
}

// X takes any place, on the screen or not (660 on a 640-pixel screen): the
// user is told once, as the program tells of its main window, and the panel
// opens there all the same. A panel left to the window manager's placing
// is where it puts it.
void Panel::say_if_off_screen(int width, int height) const
{
    const int screen_width = glutGet(GLUT_SCREEN_WIDTH);
    const int screen_height = glutGet(GLUT_SCREEN_HEIGHT);
    const bool placed = place_x >= 0 && place_y >= 0;
    if (placed && (place_x >= screen_width || place_y >= screen_height)) {
        say("the %dx%d panel window \"%s\" at %+d%+d lies wholly outside the %dx%d screen", width, height,
            title.c_str(), place_x, place_y, screen_width, screen_height);
    }
}

void Panel::load_fonts()
{
    if (fonts_loaded) {
        return;
    }
    fonts_loaded = true;
    ContextScope scope(ctx);
    build_fonts(*ImGui::GetIO().Fonts, scale); // once, at the desktop's scale
    release_font_finder();
    share_fonts_of(ctx); // for the measuring context
}

// Said once for all the panels, whichever was made too large.
static bool said_too_large = false;

static void say_too_large(int width, int height, GLUI_WindowSize fit)
{
    if (!said_too_large) {
        said_too_large = true;
        say("a %dx%d panel window is more than the renderer draws; shrinking it to %dx%d", width, height,
            fit.width, fit.height);
    }
}

void Panel::open()
{
    if (window_id != 0) {
        return;
    }
    const ImVec2 size = measure();
    WindowScope keep(0);
    window_id = create_window(title.c_str(), place_x, place_y, size, identity);
    // The window keeps its icon; the pixels, a few hundred KiB as Xlib's
    // longs, are needed no more: a panel's window is made once.
    decltype(identity.icon)().swap(identity.icon);
    say_if_off_screen(static_cast<int>(size.x), static_cast<int>(size.y));
    set_size_hints(static_cast<int>(size.x), static_cast<int>(size.y));
    glui_guard_window_size();
    {
        ContextScope scope(ctx);
        ImGui_ImplOpenGL2_Init();
        ImGui_ImplOpenGL2_CreateDeviceObjects(); // the font texture now, so that the atlas may let go
        release_font_pixels(*ImGui::GetIO().Fonts);
    }
    in->link_x(link_current_window());
    last_frame = std::chrono::steady_clock::now();
}

Panel::~Panel()
{
    if (window_id != 0) {
        WindowScope keep(window_id); // the font texture lives in this window's context
        ContextScope scope(ctx);
        ImGui_ImplOpenGL2_Shutdown();
    }
    ImGui::DestroyContext(measure_ctx); // may use ctx's fonts
    ImGui::DestroyContext(ctx);
    if (window_id != 0) {
        glutDestroyWindow(window_id);
    }
}

void Panel::redisplay() const
{
    // Unlike glutPostRedisplay this leaves GLUT's current window alone.
    if (window_id != 0) {
        glutPostWindowRedisplay(window_id);
    }
}

void Panel::add(std::unique_ptr<GLUI_Control> control)
{
    controls.push_back(std::move(control));
    if (window_id != 0) {
        fit_window();
    }
}

int Panel::window() const
{
    return window_id;
}

bool Panel::has_drawn() const
{
    return frame_count > 0;
}

void Panel::input(const InputEvent& e)
{
    in->event(e);
}

void Panel::display()
{
    // While a flood of input is still arriving, the picture waits for it, up
    // to PICTURE_WAIT: drawing asks the X server questions, and each answer
    // comes after every event the server holds for the program, which Xlib
    // then reads into its queue at once.
    if (frame_count > 0 && in->flooded()) {
        const auto now = std::chrono::steady_clock::now();
        if (!picture_waits) {
            picture_waits = true;
            picture_waits_since = now;
        }
        if (now - picture_waits_since < PICTURE_WAIT) {
            glutPostRedisplay();
            return;
        }
    }
    picture_waits = false;
    run_frame();
}

void Panel::reshape(int width, int height)
{
    shown_fits = drawable(width, height); // too large: shrunk, and drawn once it is smaller
    glutPostRedisplay();
}

void Panel::timer(PanelTimer which)
{
    switch (which) {
    case PanelTimer::open:
        open();
        break;
    case PanelTimer::arrow_repeat:
        shown.arrow_tick();
        break;
    case PanelTimer::held_check:
        in->held_tick();
        break;
    case PanelTimer::drain:
        in->drain_tick();
        break;
    }
}

void Panel::first_frame()
{
    if (frame_count == 0) {
        run_frame();
    }
}

void Panel::frame_needed()
{
    // Input frames only think; the picture is drawn once at the next
    // redisplay, so a burst of input costs one drawing.
    run_frame(false);
    glutPostWindowRedisplay(window_id);
}

void Panel::picture_needed()
{
    glutPostWindowRedisplay(window_id);
}

void Panel::start_timer(unsigned ms, PanelTimer which)
{
    glui_detail::start_timer(ms, this, which);
}

void Panel::build(ControlFrame& frame)
{
    for (auto& c : controls) {
        c->draw(frame);
    }
}

float Panel::delta_time()
{
    // ImGui insists on time moving forward, even for back-to-back events.
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - last_frame).count();
    last_frame = now;
    return std::max(dt, 1e-5F);
}

// The current window's size, as freeglut asks X for it. False, and 0 x 0,
// once another client destroyed the panel's window: freeglut then passes
// on whatever X left unanswered.
bool Panel::window_size(int* w, int* h) const
{
    *w = glutGet(GLUT_WINDOW_WIDTH);
    *h = glutGet(GLUT_WINDOW_HEIGHT);
    if (window_gone) {
        *w = 0;
        *h = 0;
        return false;
    }
    return true;
}

bool Panel::drawable(int w, int h)
{
    const GLUI_WindowSize fit = glui_within_renderer_limit(w, h); // asked in the panel's context
    if (fit.width == w && fit.height == h) {
        return true;
    }
    say_too_large(w, h, fit);
    WindowScope keep(window_id);
    glutReshapeWindow(fit.width, fit.height);
    return false;
}

void Panel::draw_frame()
{
    // Set afresh every frame: this context's state is the panel's alone, but
    // nothing here relies on what an earlier frame left behind.
    int w = 0;
    int h = 0;
    if (!window_size(&w, &h)) {
        return;
    }
    // A window shrunk to the renderer's limit is drawn once the X server's
    // reshape to the smaller size has come back.
    if (!shown_fits) {
        return;
    }
    const ImVec4& bg = background;
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(bg.x, bg.y, bg.z, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    glutSwapBuffers();
}

void Panel::begin_frame(bool show)
{
    ImGuiIO& io = ImGui::GetIO();
    // A frame that only thinks lays the controls out as the latest picture
    // shows them, without asking X: each question waits for the X server,
    // and in a flood of keys brings every event it holds for the program
    // into Xlib's queue at once, whose room Xlib keeps for good.
    if (show || frame_width == 0) {
        window_size(&frame_width, &frame_height);
    }
    io.DisplaySize = ImVec2(static_cast<float>(frame_width), static_cast<float>(frame_height));
    io.DeltaTime = delta_time();
    ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    shown.begin_frame();
}

void Panel::run_frame(bool show)
{
    // A callback of an earlier frame in the same GLUT event may have made
    // another window current; drawing must still go to the panel's context.
    if (glutGetWindow() != window_id) {
        glutSetWindow(window_id);
    }
    bool stale = false;
    {
        ContextScope scope(ctx);
        begin_frame(show);
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin(PANEL_WINDOW_NAME, nullptr, PANEL_WINDOW_FLAGS);
        build(shown);
        ImGui::End();
        if (show) {
            ImGui::Render();
            draw_frame();
            if (!pictured) {
                pictured = true;
                give_back_freed_memory(); // the fonts' work and the first shader compiles are over
            }
            if (layout_report) {
                layout_report->after_frame(controls, shown.rects());
            }
        } else {
            ImGui::EndFrame();
        }
        ++frame_count;
        shown.end_frame();
        stale = shown.stale();
    }
    if (stale) {
        glutPostWindowRedisplay(window_id);
    }
    shown.run_callbacks();
}

ImVec2 Panel::measure()
{
    ContextScope scope(measure_ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(MEASURE_SPACE, MEASURE_SPACE);
    io.DeltaTime = 1.0F / 60;
    ImVec2 size;
    for (int i = 0; i < MEASURE_FRAMES; ++i) {
        ImGui::NewFrame();
        measured.begin_frame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::Begin(PANEL_WINDOW_NAME, nullptr, PANEL_WINDOW_FLAGS | ImGuiWindowFlags_AlwaysAutoResize);
        build(measured);
        size = ImGui::GetWindowSize();
        ImGui::End();
        ImGui::EndFrame();
        measured.end_frame();
    }
    return ImVec2(std::ceil(size.x), std::ceil(size.y));
}

void Panel::fit_window()
{
    const ImVec2 size = measure();
    WindowScope keep(window_id);
    glutReshapeWindow(static_cast<int>(size.x), static_cast<int>(size.y));
    set_size_hints(static_cast<int>(size.x), static_cast<int>(size.y));
    glutPostRedisplay();
}

} // namespace glui_detail
