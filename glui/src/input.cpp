// A panel's input: each button and key event, and the pointer leaving the
// window, is fed into ImGuiIO and answered with a frame of its own, so a
// press and a release that arrive together still make a click; pointer
// motion only moves ImGui's pointer and posts one redisplay. Tab and Enter
// get the extra handling ImGui 1.86 lacks.
#include "panel.h"
#include "theme.h"

#include <GL/freeglut.h>
#include <imgui_internal.h>

#include <cctype>
#include <cfloat>

namespace glui_detail {

constexpr int MOUSE_WHEEL_UP = 3; // freeglut reports the wheel as buttons 3 and 4
constexpr int MOUSE_WHEEL_DOWN = 4;

void Panel::display()
{
    run_frame();
}

void Panel::reshape(int width, int height)
{
    shown_width = width;
    shown_height = height;
    drawable(width, height); // too large: shrunk, and drawn once it is smaller
    glutPostRedisplay();
}

void Panel::ensure_laid_out()
{
    // The window's first frame lays it out; input before it would find
    // nothing under the pointer.
    if (frame_count == 0) {
        run_frame();
    }
}

void Panel::update_modifiers()
{
    // Valid only inside GLUT's keyboard and mouse callbacks.
    const int m = glutGetModifiers();
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = (m & GLUT_ACTIVE_SHIFT) != 0;
    io.KeyCtrl = (m & GLUT_ACTIVE_CTRL) != 0;
    io.KeyAlt = (m & GLUT_ACTIVE_ALT) != 0;
}

void Panel::mouse(int button, int button_state, int x, int y)
{
    ensure_laid_out();
    {
        ContextScope scope(ctx);
        ImGuiIO& io = ImGui::GetIO();
        update_modifiers();
        // Where the press happened must be known in the same frame as the press.
        io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
        const bool down = button_state == GLUT_DOWN;
        state.pointer_used = state.pointer_used || down;
        if (button == GLUT_LEFT_BUTTON) {
            io.MouseDown[0] = down;
        } else if (button == GLUT_RIGHT_BUTTON) {
            io.MouseDown[1] = down;
        } else if (button == GLUT_MIDDLE_BUTTON) {
            io.MouseDown[2] = down;
        } else if (button == MOUSE_WHEEL_UP || button == MOUSE_WHEEL_DOWN) {
            if (!down) {
                return; // a wheel step comes as a press and a release
            }
            io.MouseWheel += button == MOUSE_WHEEL_UP ? 1.0F : -1.0F;
        }
    }
    run_frame();
}

void Panel::motion(int x, int y)
{
    ensure_laid_out();
    {
        ContextScope scope(ctx);
        ImGui::GetIO().MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
    }
    // A moving pointer sends hundreds of events a second and only the last
    // place matters: one redisplay answers them all. Presses and keys still
    // get a frame each, with the pointer's place fed in first.
    glutPostWindowRedisplay(window_id);
}

void Panel::entry(int entry_state)
{
    if (entry_state != GLUT_LEFT) {
        return;
    }
    {
        ContextScope scope(ctx);
        ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX); // no hover highlight left behind
    }
    run_frame();
}

int Panel::focused_stop() const
{
    // ImGui puts its navigation on the first item by itself; until the user
    // has clicked or tabbed, no control counts as focused.
    if (ctx->NavDisableHighlight && !state.pointer_used) {
        return -1;
    }
    const ImGuiID nav = ctx->NavId;
    for (int i = 0; i < static_cast<int>(state.stops.size()); ++i) {
        if (state.stops[i].id == nav) {
            return i;
        }
    }
    return -1;
}

void Panel::tab(int direction)
{
    // ImGui 1.86 tabs only between text fields; the panel walks every control.
    const int n = static_cast<int>(state.stops.size());
    if (n == 0) {
        return;
    }
    const int current = focused_stop();
    if (current < 0) {
        state.focus_target = direction > 0 ? 0 : n - 1;
    } else {
        state.focus_target = (current + direction + n) % n;
    }
    state.release_active = ctx->ActiveId != 0;
    run_frame();
}

void Panel::feed_key(int index, bool down)
{
    {
        ContextScope scope(ctx);
        ImGui::GetIO().KeysDown[index] = down;
    }
    run_frame();
}

// GLUT folds Ctrl+letter into codes 1 to 26; ImGui's shortcuts look for the
// letter itself, and letters count once whatever their case.
static int key_index(unsigned char c, bool ctrl)
{
    if (ctrl && c >= 1 && c <= 26) {
        return 'A' + c - 1;
    }
    return std::toupper(c);
}

void Panel::key(unsigned char c, bool down)
{
    ensure_laid_out();
    {
        ContextScope scope(ctx);
        update_modifiers();
    }
    const bool ctrl = ctx->IO.KeyCtrl;
    if (c == KEY_TAB && !ctrl) {
        // freeglut never reports Shift+Tab on common keymaps (X makes it
        // ISO_Left_Tab); where it does, it goes backwards.
        if (down) {
            tab(ctx->IO.KeyShift ? -1 : 1);
        }
        return;
    }
    if (c == KEY_ENTER) {
        // ImGui presses buttons with Space only; Enter edits or commits fields.
        if (down) {
            enter_as = !field_focused() && ctx->ActiveId == 0 ? KEY_SPACE : KEY_ENTER;
        }
        feed_key(enter_as, down);
        return;
    }
    if (down && c >= ' ' && c != KEY_DELETE && !ctrl) {
        type_char(c);
    }
    feed_key(key_index(c, ctrl), down);
}

bool Panel::field_focused() const
{
    const int stop = focused_stop();
    return stop >= 0 && state.stops[stop].text;
}

void Panel::type_char(unsigned char c)
{
    const int stop = focused_stop();
    const bool on_idle_field = stop >= 0 && state.stops[stop].text && ctx->ActiveId != state.stops[stop].id;
    if (on_idle_field && c != KEY_SPACE) {
        // Typing on a focused field starts editing it, replacing its text.
        state.edit_request = state.stops[stop].id;
        run_frame();
    }
    ContextScope scope(ctx);
    ImGui::GetIO().AddInputCharacter(c);
}

void Panel::special(int k, bool down)
{
    ensure_laid_out();
    {
        ContextScope scope(ctx);
        update_modifiers();
        ImGuiIO& io = ImGui::GetIO();
        if (k == GLUT_KEY_SHIFT_L || k == GLUT_KEY_SHIFT_R) {
            io.KeyShift = down;
        } else if (k == GLUT_KEY_CTRL_L || k == GLUT_KEY_CTRL_R) {
            io.KeyCtrl = down;
        } else if (k == GLUT_KEY_ALT_L || k == GLUT_KEY_ALT_R) {
            io.KeyAlt = down;
        }
    }
    if (SPECIAL_KEY_BASE + k < static_cast<int>(IM_ARRAYSIZE(ImGuiIO::KeysDown))) {
        feed_key(SPECIAL_KEY_BASE + k, down);
    }
}

} // namespace glui_detail
