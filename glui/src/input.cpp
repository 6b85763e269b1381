// A panel's input: each button event, and each key event that ImGui looks
// at, is fed into ImGuiIO and answered with a frame of its own, so a press
// and a release that arrive together still make a click. Those frames only
// think; the picture is drawn once at the next redisplay, so a burst of
// input costs one drawing. Characters typed into a field and pointer motion
// wait for the next frame, and a flood of events waits its turn behind the
// program's timers. Tab and Enter get the extra handling ImGui 1.86 lacks,
// and no key or button stays held once X has let go of it.
#include "panel.h"
#include "theme.h"

#include <GL/freeglut.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <cfloat>

// Xlib last: its macros (None, Status, Bool) must not reach the headers above.
#include <GL/glx.h>
#include <X11/XKBlib.h>

namespace glui_detail {

constexpr int MOUSE_WHEEL_UP = 3; // freeglut reports the wheel as buttons 3 and 4
constexpr int MOUSE_WHEEL_DOWN = 4;
constexpr int MOUSE_BUTTONS = 3;          // left, right, middle
constexpr unsigned HELD_CHECK_MS = 100;   // how often held input is checked against the X server
constexpr int GLUT_MODIFIER_FIRST = 0x70; // GLUT_KEY_SHIFT_L ...
constexpr int GLUT_MODIFIER_LAST = 0x75;  // ... GLUT_KEY_ALT_R
// Input work the panel does before GLUT's loop gets its turn again (its
// timers wait meanwhile), and the pause after which it counts as had.
constexpr auto INPUT_BUDGET = std::chrono::milliseconds(20);
constexpr auto IDLE_GAP = std::chrono::milliseconds(5);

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

void Panel::input_frame()
{
    run_frame(false);
    glutPostWindowRedisplay(window_id);
}

void Panel::flush_chars()
{
    // Typed characters wait for the next frame; anything that moves the
    // focus or ends an edit must come after them.
    if (!ctx->IO.InputQueueCharacters.empty()) {
        input_frame();
    }
}

void Panel::set_up_x()
{
    // Called with the panel's context current, so GLX names freeglut's own
    // connection and the panel's window.
    Display* dpy = glXGetCurrentDisplay();
    if (dpy == nullptr) {
        return;
    }
    x_display = dpy;
    x_window = glXGetCurrentDrawable();
    // Held keys then repeat as presses alone, without a release between
    // them, so a repeat can be told from a new press (the main window only
    // acts on presses, which come as before).
    Bool supported = False;
    XkbSetDetectableAutoRepeat(dpy, True, &supported);
    XModifierKeymap* map = XGetModifierMapping(dpy);
    if (map != nullptr) {
        for (int i = 0; i < 8 * map->max_keypermod; ++i) {
            if (map->modifiermap[i] != 0) {
                modifier_keycodes.push_back(map->modifiermap[i]);
            }
        }
        XFreeModifiermap(map);
    }
}

void Panel::update_modifiers(int m)
{
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = (m & GLUT_ACTIVE_SHIFT) != 0;
    io.KeyCtrl = (m & GLUT_ACTIVE_CTRL) != 0;
    io.KeyAlt = (m & GLUT_ACTIVE_ALT) != 0;
}

void Panel::input(const InputEvent& e)
{
    // Each event is handled at once, unless a flood of them has already
    // kept the panel busy for INPUT_BUDGET: GLUT reads every pending X event
    // before it runs a timer, so the rest wait, in order, for a timer of the
    // panel's own, and the program's timers get their turn in between.
    const auto now = std::chrono::steady_clock::now();
    if (now - work_end > IDLE_GAP) {
        slice_start = now; // GLUT's loop went round since the last event
    }
    if (queued.empty() && now - slice_start < INPUT_BUDGET) {
        handle(e);
        work_end = std::chrono::steady_clock::now();
        return;
    }
    if (e.kind == InputEvent::MOTION && !queued.empty() && queued.back().kind == InputEvent::MOTION &&
        queued.back().c == e.c) {
        queued.back() = e; // only the last place matters
    } else {
        queued.push_back(e);
    }
    arm_drain();
}

void Panel::arm_drain()
{
    if (drain_pending) {
        return;
    }
    drain_pending = true;
    glutTimerFunc(
        0,
        [](int index) {
            if (Panel* p = panel_at(index)) {
                p->drain_tick();
            }
        },
        panel_index(this));
}

void Panel::drain_tick()
{
    drain_pending = false;
    WindowScope keep(window_id); // a timer leaves GLUT's current window as it was
    slice_start = std::chrono::steady_clock::now();
    while (!queued.empty() && std::chrono::steady_clock::now() - slice_start < INPUT_BUDGET) {
        const InputEvent e = queued.front();
        queued.pop_front();
        handle(e);
    }
    work_end = std::chrono::steady_clock::now();
    if (!queued.empty()) {
        arm_drain();
    }
}

void Panel::handle(const InputEvent& e)
{
    event_modifiers = e.modifiers;
    switch (e.kind) {
    case InputEvent::MOUSE:
        mouse(e.a, e.b, e.c, e.d);
        break;
    case InputEvent::MOTION:
        motion(e.a, e.b, e.c != 0);
        break;
    case InputEvent::ENTRY:
        entry(e.a);
        break;
    case InputEvent::STATUS:
        window_status(e.a);
        break;
    case InputEvent::KEY:
        key(static_cast<unsigned char>(e.a), e.b != 0);
        break;
    case InputEvent::SPECIAL:
        special(e.a, e.b != 0);
        break;
    }
}

void Panel::mouse(int button, int button_state, int x, int y)
{
    ensure_laid_out();
    flush_chars();
    const bool down = button_state == GLUT_DOWN;
    {
        ContextScope scope(ctx);
        ImGuiIO& io = ImGui::GetIO();
        update_modifiers(event_modifiers);
        // Where the press happened must be known in the same frame as the press.
        io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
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
    input_frame();
    if (down && button >= GLUT_LEFT_BUTTON && button <= GLUT_RIGHT_BUTTON) {
        // A press on no control leaves no control focused, and no highlight:
        // Tab then starts again at the first one.
        // (ImGui takes a press on the background as the start of a window move.)
        const ImGuiWindow* w = ctx->ActiveIdWindow;
        state.pointer_used = ctx->ActiveId != 0 && (w == nullptr || ctx->ActiveId != w->MoveId);
        if (!state.pointer_used) {
            ctx->NavDisableHighlight = true;
        }
    }
    watch_held();
}

void Panel::motion(int x, int y, bool buttons_down)
{
    ensure_laid_out();
    if (!buttons_down &&
        std::any_of(std::begin(ctx->IO.MouseDown), std::end(ctx->IO.MouseDown), [](bool b) { return b; })) {
        // X says no button is held: its release went elsewhere (a window
        // manager's grab, an unmapped window). Let go off the controls, so
        // that no click comes of it.
        let_go(false, true);
    }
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
    ensure_laid_out();
    flush_chars();
    if (entry_state == GLUT_LEFT) {
        ContextScope scope(ctx);
        ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX); // no hover highlight left behind
    }
    // Outside, keys and buttons go up where the panel never hears of it.
    const bool let_go_of_some = anything_held();
    if (let_go_of_some) {
        let_go(true, true);
    } else if (entry_state == GLUT_LEFT) {
        input_frame();
    }
}

void Panel::window_status(int /*status*/)
{
    // Unmapped, iconified or mapped again: whatever was held went up unseen.
    if (frame_count > 0 && anything_held()) {
        let_go(true, true);
    }
}

bool Panel::anything_held() const
{
    const ImGuiIO& io = ctx->IO;
    return !held_keys.empty() ||
           std::any_of(std::begin(io.MouseDown), std::end(io.MouseDown), [](bool b) { return b; });
}

void Panel::let_go(bool keys, bool buttons)
{
    {
        ContextScope scope(ctx);
        ImGuiIO& io = ImGui::GetIO();
        if (keys) {
            for (const HeldKey& k : held_keys) {
                io.KeysDown[k.index] = false;
            }
            held_keys.clear();
            muted.clear();
            io.KeyShift = false;
            io.KeyCtrl = false;
            io.KeyAlt = false;
        }
        if (buttons) {
            // Off every control, so that letting go clicks nothing.
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            for (bool& b : io.MouseDown) {
                b = false;
            }
            state.held = {};
        }
    }
    input_frame();
}

void Panel::watch_held()
{
    if (held_check_pending || x_display == nullptr || !anything_held()) {
        return;
    }
    held_check_pending = true;
    glutTimerFunc(
        HELD_CHECK_MS,
        [](int index) {
            if (Panel* p = panel_at(index)) {
                p->held_tick();
            }
        },
        panel_index(this));
}

void Panel::held_tick()
{
    // GLUT reports no focus changes, and a release can go to another window:
    // X itself says what is still held and where the keyboard goes.
    held_check_pending = false;
    if (!anything_held()) {
        return;
    }
    auto* dpy = static_cast<Display*>(x_display);
    char keymap[32] = {};
    XQueryKeymap(dpy, keymap);
    bool key_down = false;
    for (int code = 0; code < 256 && !key_down; ++code) {
        const bool down = (keymap[code / 8] & (1 << (code % 8))) != 0;
        key_down = down && std::find(modifier_keycodes.begin(), modifier_keycodes.end(), code) ==
                               modifier_keycodes.end();
    }
    Window root = 0;
    Window child = 0;
    int root_x = 0;
    int root_y = 0;
    int win_x = 0;
    int win_y = 0;
    unsigned mask = 0;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &root_x, &root_y, &win_x, &win_y, &mask);
    const bool button_down = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    const bool focused = focus == PointerRoot || focus == x_window;
    const bool keys_gone = !held_keys.empty() && (!key_down || !focused);
    const bool buttons_gone =
        !button_down &&
        std::any_of(std::begin(ctx->IO.MouseDown), std::end(ctx->IO.MouseDown), [](bool b) { return b; });
    if (keys_gone || buttons_gone) {
        WindowScope keep(window_id); // a timer leaves GLUT's current window as it was
        let_go(keys_gone, buttons_gone);
    }
    watch_held();
}

int Panel::focused_stop() const
{
    // ImGui puts its navigation on the first item by itself; until the user
    // has clicked a control or tabbed, no control counts as focused.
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
    flush_chars();
    const int current = focused_stop();
    if (current < 0) {
        state.focus_target = direction > 0 ? 0 : n - 1;
    } else {
        state.focus_target = (current + direction + n) % n;
    }
    state.release_active = ctx->ActiveId != 0;
    input_frame();
}

// Whether ImGui looks at this key table entry at all; the others need no
// frame of their own.
static bool imgui_reads(const ImGuiIO& io, int index)
{
    return std::find(std::begin(io.KeyMap), std::end(io.KeyMap), index) != std::end(io.KeyMap);
}

void Panel::feed_key(int index, bool down, bool frame)
{
    {
        ContextScope scope(ctx);
        ImGui::GetIO().KeysDown[index] = down;
    }
    if (frame) {
        input_frame();
    } else {
        glutPostWindowRedisplay(window_id);
    }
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

static bool is_modifier(int special_key)
{
    return special_key >= GLUT_MODIFIER_FIRST && special_key <= GLUT_MODIFIER_LAST;
}

void Panel::key(unsigned char c, bool down)
{
    ensure_laid_out();
    {
        ContextScope scope(ctx);
        update_modifiers(event_modifiers);
    }
    const int index = key_index(c, ctx->IO.KeyCtrl);
    if (down) {
        key_down(c, index, c);
    } else {
        key_up(c, index);
    }
}

bool Panel::held(int code) const
{
    return std::any_of(held_keys.begin(), held_keys.end(), [&](const HeldKey& k) { return k.code == code; });
}

bool Panel::repeats_in_field(int code) const
{
    // Held keys repeat in a field being edited, as in any text editor; keys
    // that end the edit or move the focus count once.
    if (code == KEY_ENTER || code == KEY_TAB || code == KEY_ESCAPE) {
        return false;
    }
    return std::any_of(state.stops.begin(), state.stops.end(),
                       [&](const FocusStop& s) { return s.text && s.id == ctx->ActiveId && s.id != 0; });
}

void Panel::key_down(int code, int index, unsigned char c)
{
    const bool ctrl = ctx->IO.KeyCtrl;
    const bool printable = c >= ' ' && c != KEY_DELETE && !ctrl;
    const auto was_muted = std::find(muted.begin(), muted.end(), index);
    if (held(code) || was_muted != muted.end()) {
        // X's auto-repeat of a key already held: one press is one action,
        // except in a field being edited.
        if (!repeats_in_field(code)) {
            return;
        }
        if (held(code)) {
            ContextScope scope(ctx);
            ImGuiIO& io = ImGui::GetIO();
            if (printable) {
                io.AddInputCharacter(c);
            }
            for (const HeldKey& k : held_keys) {
                if (k.code == code) {
                    io.KeysDownDuration[k.index] = -1.0F; // seen as newly pressed by the next frame
                }
            }
        }
        if (held(code)) {
            if (imgui_reads(ctx->IO, index)) {
                input_frame();
            } else {
                glutPostWindowRedisplay(window_id);
            }
            return;
        }
        muted.erase(was_muted); // held again from here on, as a new press
    }
    if (code == KEY_TAB && !ctrl) {
        // freeglut never reports Shift+Tab on common keymaps (X makes it
        // ISO_Left_Tab); where it does, it goes backwards.
        held_keys.push_back({code, index}); // never fed to ImGui, but its release is known
        tab(ctx->IO.KeyShift ? -1 : 1);
        watch_held();
        return;
    }
    if (code == KEY_ENTER) {
        // ImGui presses buttons with Space only; Enter edits or commits fields.
        index = !field_focused() && ctx->ActiveId == 0 ? KEY_SPACE : KEY_ENTER;
    }
    if (printable) {
        type_char(c);
    }
    held_keys.push_back({code, index});
    feed_key(index, true, imgui_reads(ctx->IO, index));
    watch_held();
}

void Panel::key_up(int code, int index)
{
    // A key is up when GLUT reports either what it came as or what it was
    // fed as. A modifier may have changed both (Ctrl let go before the
    // letter): then which key went up is unknown, and every key is let go.
    std::vector<int> released;
    auto matches = [&](const HeldKey& k) { return k.code == code || k.index == index; };
    for (const HeldKey& k : held_keys) {
        if (matches(k)) {
            released.push_back(k.index);
        }
    }
    held_keys.erase(std::remove_if(held_keys.begin(), held_keys.end(), matches), held_keys.end());
    muted.erase(std::remove(muted.begin(), muted.end(), index), muted.end());
    if (released.empty()) {
        if (!held_keys.empty()) {
            let_go(true, false);
        }
        muted.clear();
        return;
    }
    bool frame = false;
    {
        ContextScope scope(ctx);
        ImGuiIO& io = ImGui::GetIO();
        for (int r : released) {
            // Another key fed as the same entry may still be down.
            const bool still = std::any_of(held_keys.begin(), held_keys.end(),
                                           [&](const HeldKey& k) { return k.index == r; });
            io.KeysDown[r] = still;
            frame = frame || imgui_reads(io, r);
        }
    }
    if (frame) {
        input_frame();
    } else {
        glutPostWindowRedisplay(window_id);
    }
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
        flush_chars();
        state.edit_request = state.stops[stop].id;
        input_frame();
    }
    ContextScope scope(ctx);
    ImGui::GetIO().AddInputCharacter(c);
}

void Panel::special(int k, bool down)
{
    ensure_laid_out();
    {
        ContextScope scope(ctx);
        update_modifiers(event_modifiers);
        ImGuiIO& io = ImGui::GetIO();
        if (k == GLUT_KEY_SHIFT_L || k == GLUT_KEY_SHIFT_R) {
            io.KeyShift = down;
        } else if (k == GLUT_KEY_CTRL_L || k == GLUT_KEY_CTRL_R) {
            io.KeyCtrl = down;
        } else if (k == GLUT_KEY_ALT_L || k == GLUT_KEY_ALT_R) {
            io.KeyAlt = down;
        }
    }
    const int code = SPECIAL_KEY_BASE + k;
    if (is_modifier(k)) {
        // A modifier changes what the keys still held report when they go
        // up, so they are let go now; their auto-repeats count as no press.
        std::vector<int> lifted;
        for (const HeldKey& h : held_keys) {
            if (h.code != code && !(h.code >= SPECIAL_KEY_BASE && is_modifier(h.code - SPECIAL_KEY_BASE))) {
                lifted.push_back(h.index);
            }
        }
        if (!lifted.empty()) {
            {
                ContextScope scope(ctx);
                for (int index : lifted) {
                    ImGui::GetIO().KeysDown[index] = false;
                }
            }
            held_keys.erase(std::remove_if(held_keys.begin(), held_keys.end(),
                                           [&](const HeldKey& h) {
                                               return std::find(lifted.begin(), lifted.end(), h.index) !=
                                                      lifted.end();
                                           }),
                            held_keys.end());
            muted.insert(muted.end(), lifted.begin(), lifted.end());
            input_frame();
        }
    }
    if (code < static_cast<int>(IM_ARRAYSIZE(ImGuiIO::KeysDown))) {
        if (down) {
            key_down(code, code, 0);
        } else {
            key_up(code, code);
        }
    }
}

} // namespace glui_detail
