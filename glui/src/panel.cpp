// A panel's life: creating its window and ImGui contexts, running one frame
// (build, draw, show, then the callbacks), sizing the window to the
// controls, and the spinner arrows' repeat timer.
#include "panel.h"

#include "fonts.h"
#include "scale.h"
#include "theme.h"

#include <backends/imgui_impl_opengl2.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace glui_detail {

constexpr unsigned REPEAT_DELAY_MS = 400;   // an arrow held this long starts repeating
constexpr unsigned REPEAT_INTERVAL_MS = 80; // then steps this often
constexpr float MEASURE_SPACE = 100000.0F;  // a display no panel outgrows
constexpr int MEASURE_FRAMES = 3;           // auto-fit settles on the second frame

static ImGuiContext* new_context(ImFontAtlas* fonts, float scale)
{
    ImGuiContext* c = ImGui::CreateContext(fonts);
    ContextScope scope(c);
    configure_io(ImGui::GetIO());
    apply_theme(ImGui::GetStyle());
    scale_style(ImGui::GetStyle(), scale); // [scale hook] padding, spacing, borders
    return c;
}

// A double-buffered top-level window, of the same WM_CLASS as the window
// that was current (the program's); GLUT's initial window settings, which
// creating it needs, are put back for the program's later windows.
static int create_window(const char* title, int x, int y, ImVec2 size)
{
    const WindowClass window_class = current_window_class();
    const int mode = glutGet(GLUT_INIT_DISPLAY_MODE);
    const int init_x = glutGet(GLUT_INIT_WINDOW_X);
    const int init_y = glutGet(GLUT_INIT_WINDOW_Y);
    const int init_w = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int init_h = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    const bool placed = x >= 0 && y >= 0;
    WindowScope keep(0); // glutCreateWindow makes the new window current
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowPosition(placed ? x : -1, placed ? y : -1);
    glutInitWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
    const int window = glutCreateWindow(title);
    set_window_class(window_class);
    register_callbacks();
    glutInitDisplayMode(static_cast<unsigned>(mode));
    glutInitWindowPosition(init_x, init_y);
    glutInitWindowSize(init_w, init_h);
    return window;
}

Panel::Panel(const char* title, int x, int y) : fonts(std::make_unique<ImFontAtlas>())
{
    panel_index(this);
    // [scale hook] The window comes first, so that the scale is read from the
    // X connection it is on; it is sized to its controls at the end.
    window_id = create_window(title, x, y, ImVec2(1, 1));
    float scale = 1.0F;
    {
        WindowScope keep(window_id);
        scale = current_display_scale();
    }
    build_fonts(*fonts, scale); // [scale hook] the font atlas, once
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    fonts->GetTexDataAsRGBA32(&pixels, &w, &h); // builds the atlas, which NewFrame needs
    ctx = new_context(fonts.get(), scale);
    measure_ctx = new_context(fonts.get(), scale);
    {
        ContextScope scope(ctx);
        ImGui_ImplOpenGL2_Init();
    }
    fit_window();
    last_frame = std::chrono::steady_clock::now();
}

Panel::~Panel()
{
    {
        WindowScope keep(window_id); // the font texture lives in this window's context
        ContextScope scope(ctx);
        ImGui_ImplOpenGL2_Shutdown();
    }
    forget_panel(this);
    ImGui::DestroyContext(ctx);
    ImGui::DestroyContext(measure_ctx);
    glutDestroyWindow(window_id);
}

void Panel::add(std::unique_ptr<GLUI_Control> control)
{
    controls.push_back(std::move(control));
    fit_window();
}

void Panel::build(Frame& frame)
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

bool Panel::drawable(int w, int h)
{
    // A frame larger than the renderer's viewport crashes it (llvmpipe:
    // beyond 16384 pixels); asked once, in the panel's context.
    static GLint limit[2] = {0, 0};
    if (limit[0] == 0) {
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, limit);
    }
    if (limit[0] <= 0 || limit[1] <= 0 || (w <= limit[0] && h <= limit[1])) {
        return true;
    }
    const int new_width = std::min(w, static_cast<int>(limit[0]));
    const int new_height = std::min(h, static_cast<int>(limit[1]));
    if (!told_too_large) {
        told_too_large = true;
        std::fprintf(
            stderr,
            "GLUI: a %dx%d panel window is larger than the renderer can draw; shrinking it to %dx%d\n", w, h,
            new_width, new_height);
    }
    WindowScope keep(window_id);
    glutReshapeWindow(new_width, new_height);
    return false;
}

void Panel::draw_frame()
{
    // Set afresh every frame: this context's state is the panel's alone, but
    // nothing here relies on what an earlier frame left behind.
    const int w = glutGet(GLUT_WINDOW_WIDTH);
    const int h = glutGet(GLUT_WINDOW_HEIGHT);
    // GLUT reports the size it asked for at once; the window has it only
    // once the X server's reshape has come back.
    if (!drawable(w, h) || !drawable(shown_width, shown_height)) {
        return; // the frame waits for the smaller size
    }
    const ImVec4 bg = background_colour();
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(bg.x, bg.y, bg.z, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    glutSwapBuffers();
}

void Panel::begin_frame()
{
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(glutGet(GLUT_WINDOW_WIDTH)),
                            static_cast<float>(glutGet(GLUT_WINDOW_HEIGHT)));
    io.DeltaTime = delta_time();
    ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    if (state.release_active) {
        // Inside the frame, so the field sees itself deactivated and commits.
        ImGui::ClearActiveID();
        state.release_active = false;
    }
}

void Panel::run_frame(bool show)
{
    // A callback of an earlier frame in the same GLUT event may have made
    // another window current; drawing must still go to the panel's context.
    if (glutGetWindow() != window_id) {
        glutSetWindow(window_id);
    }
    if (x_display == nullptr) {
        set_up_x();
    }
    {
        ContextScope scope(ctx);
        begin_frame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("panel", nullptr, PANEL_WINDOW_FLAGS);
        state.stops.clear();
        Frame frame(state, false);
        build(frame);
        ImGui::End();
        if (show) {
            ImGui::Render();
            draw_frame();
        } else {
            ImGui::EndFrame();
        }
        ++frame_count;
        state.focus_target = -1;
        state.edit_request = 0;
    }
    after_arrow_frame();
    if (state.changed) {
        state.changed = false;
        glutPostWindowRedisplay(window_id);
    }
    run_callbacks();
}

void Panel::run_callbacks()
{
    // Run once the frame is over: a callback may switch GLUT's window, quit,
    // or change this panel's controls, none of which a frame survives.
    auto pending = std::move(state.callbacks);
    state.callbacks.clear();
    for (auto& [cb, id] : pending) {
        cb(id);
    }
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
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::Begin("panel", nullptr, PANEL_WINDOW_FLAGS | ImGuiWindowFlags_AlwaysAutoResize);
        Frame frame(state, true);
        build(frame);
        size = ImGui::GetWindowSize();
        ImGui::End();
        ImGui::EndFrame();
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

void Panel::arm_repeat(unsigned ms)
{
    ++timers_pending;
    glutTimerFunc(
        ms,
        [](int index) {
            if (Panel* p = panel_at(index)) {
                p->repeat_tick();
            }
        },
        panel_index(this));
}

void Panel::after_arrow_frame()
{
    if (state.arrow_went_down) {
        state.arrow_went_down = false;
        arm_repeat(REPEAT_DELAY_MS);
    }
}

void Panel::repeat_tick()
{
    // Only the latest timer carries on; one armed by an earlier press that
    // has not fired yet just runs out.
    if (--timers_pending > 0 || state.held.spinner == nullptr) {
        return;
    }
    GLUI_Spinner* s = state.held.spinner;
    if (state.held.hovered && s->store(static_cast<long long>(s->value) + state.held.step)) {
        s->show_value();
        glutPostWindowRedisplay(window_id);
        if (s->callback != nullptr) {
            WindowScope keep(window_id); // callbacks always find the panel current
            s->callback(s->user_id);
        }
    }
    arm_repeat(REPEAT_INTERVAL_MS);
}

bool Panel::rect(const GLUI_Control* control, glui_testing::Part part, glui_testing::Rect* out) const
{
    auto c = state.rects.find(control);
    if (c == state.rects.end()) {
        return false;
    }
    auto r = c->second.find(static_cast<int>(part));
    if (r == c->second.end()) {
        return false;
    }
    *out = r->second;
    return true;
}

} // namespace glui_detail
