// A panel's input: each event is handled at once or, in a flood, queued
// behind the program's timers; keys and buttons are fed into ImGuiIO and
// answered with a frame each. Characters typed into a field and pointer
// motion wait for the next frame. No key or button stays held once X has
// let go of it, and X's auto-repeat only repeats in a field being edited.
#include "panel_input.h"

#include "arrow_repeat.h"
#include "current_scopes.h"
#include "glut_platform.h"
#include "keyboard_nav.h"
#include "panel_window.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cfloat>

// Xlib last: its macros (None, Status, Bool) must not reach the headers above.
#include <GL/glx.h>
#include <X11/XKBlib.h>

namespace glui_detail {

constexpr unsigned HELD_CHECK_MS = 100; // how often held input is checked against the X server
// Input work the panel does before GLUT's loop gets its turn again (its
// timers wait meanwhile), and the pause after which it counts as had.
constexpr auto INPUT_BUDGET = std::chrono::milliseconds(20);
constexpr auto IDLE_GAP = std::chrono::milliseconds(5);

static ImGuiIO& io_of(ImGuiContext* ctx)
{
    ContextScope scope(ctx);
    return ImGui::GetIO();
}

PanelInput::PanelInput(Panel& panel, ImGuiContext* ctx, KeyboardNav& nav, ArrowRepeat& arrows)
    : panel(panel), ctx(ctx), io(io_of(ctx)), nav(nav), arrows(arrows)
{
}

void PanelInput::connect_x()
{
    if (x_display != nullptr) {
        return;
    }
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

void PanelInput::event(const InputEvent& e)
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
        queued.back().down == e.down) {
        queued.back() = e; // only the last place matters
    } else {
        queued.push_back(e);
    }
    arm_drain();
}

void PanelInput::arm_drain()
{
    if (!drain_pending) {
        drain_pending = true;
        start_timer(0, &panel, PanelTimer::drain);
    }
}

void PanelInput::drain_tick()
{
    drain_pending = false;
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

void PanelInput::handle(const InputEvent& e)
{
    switch (e.kind) {
    case InputEvent::MOUSE:
        return mouse(e);
    case InputEvent::MOTION:
        return motion(e.x, e.y, e.down);
    case InputEvent::ENTRY:
        return entry(e.left);
    case InputEvent::STATUS:
        return window_status();
    case InputEvent::KEY:
        return key(e);
    case InputEvent::SPECIAL:
        return special(e);
    }
}

void PanelInput::key(const InputEvent& e)
{
    panel.ensure_laid_out();
    apply_modifiers(e);
    if (e.down) {
        key_down(e.code, e.index, e.c);
    } else {
        key_up(e.code, e.index);
    }
}

void PanelInput::flush_chars()
{
    // Typed characters wait for the next frame; anything that moves the
    // focus or ends an edit must come after them.
    if (!io.InputQueueCharacters.empty()) {
        panel.input_frame();
    }
}

void PanelInput::apply_modifiers(const InputEvent& e)
{
    ContextScope scope(ctx);
    io.KeyShift = e.shift;
    io.KeyCtrl = e.ctrl;
    io.KeyAlt = e.alt;
}

void PanelInput::mouse(const InputEvent& e)
{
    panel.ensure_laid_out();
    flush_chars();
    apply_modifiers(e);
    {
        ContextScope scope(ctx);
        // Where the press happened must be known in the same frame as the press.
        io.MousePos = ImVec2(static_cast<float>(e.x), static_cast<float>(e.y));
        if (e.button >= 0) {
            io.MouseDown[e.button] = e.down;
        } else if (e.wheel != 0.0F) {
            if (!e.down) {
                return; // a wheel step comes as a press and a release
            }
            io.MouseWheel += e.wheel;
        }
    }
    panel.input_frame();
    if (e.down && e.button >= 0) {
        nav.after_press();
    }
    watch_held();
}

bool PanelInput::buttons_down() const
{
    return std::any_of(std::begin(io.MouseDown), std::end(io.MouseDown), [](bool b) { return b; });
}

void PanelInput::motion(int x, int y, bool x_buttons_down)
{
    panel.ensure_laid_out();
    if (!x_buttons_down && buttons_down()) {
        // X says no button is held: its release went elsewhere (a window
        // manager's grab, an unmapped window). Let go off the controls, so
        // that no click comes of it.
        let_go(false, true);
    }
    {
        ContextScope scope(ctx);
        io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
    }
    // A moving pointer sends hundreds of events a second and only the last
    // place matters: one redisplay answers them all. Presses and keys still
    // get a frame each, with the pointer's place fed in first.
    glutPostWindowRedisplay(panel.window());
}

void PanelInput::entry(bool left)
{
    panel.ensure_laid_out();
    flush_chars();
    if (left) {
        ContextScope scope(ctx);
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX); // no hover highlight left behind
    }
    // Outside, keys and buttons go up where the panel never hears of it.
    if (anything_held()) {
        let_go(true, true);
    } else if (left) {
        panel.input_frame();
    }
}

void PanelInput::window_status()
{
    // Unmapped, iconified or mapped again: whatever was held went up unseen.
    if (panel.frames() > 0 && anything_held()) {
        let_go(true, true);
    }
}

bool PanelInput::anything_held() const
{
    return !held_keys.empty() || buttons_down();
}

void PanelInput::let_go(bool keys, bool buttons)
{
    {
        ContextScope scope(ctx);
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
            arrows.let_go();
        }
    }
    panel.input_frame();
}

void PanelInput::watch_held()
{
    if (held_check_pending || x_display == nullptr || !anything_held()) {
        return;
    }
    held_check_pending = true;
    start_timer(HELD_CHECK_MS, &panel, PanelTimer::held_check);
}

void PanelInput::held_tick()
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
    const bool buttons_gone = !button_down && buttons_down();
    if (keys_gone || buttons_gone) {
        let_go(keys_gone, buttons_gone);
    }
    watch_held();
}

void PanelInput::tab(int direction)
{
    if (!nav.has_stops()) {
        return;
    }
    flush_chars();
    nav.request_tab(direction);
    panel.input_frame();
}

bool PanelInput::imgui_reads(int index) const
{
    // The other entries need no frame of their own.
    return std::find(std::begin(io.KeyMap), std::end(io.KeyMap), index) != std::end(io.KeyMap);
}

void PanelInput::feed_key(int index, bool down, bool frame)
{
    {
        ContextScope scope(ctx);
        io.KeysDown[index] = down;
    }
    if (frame) {
        panel.input_frame();
    } else {
        glutPostWindowRedisplay(panel.window());
    }
}

bool PanelInput::held(int code) const
{
    return std::any_of(held_keys.begin(), held_keys.end(), [&](const HeldKey& k) { return k.code == code; });
}

bool PanelInput::repeats_in_field(int code) const
{
    // Held keys repeat in a field being edited, as in any text editor; keys
    // that end the edit or move the focus count once.
    if (code == KEY_ENTER || code == KEY_TAB || code == KEY_ESCAPE) {
        return false;
    }
    return nav.editing_field();
}

void PanelInput::key_down(int code, int index, unsigned char c, bool modifier)
{
    const bool ctrl = io.KeyCtrl;
    const bool printable = c >= ' ' && c != KEY_DELETE && !ctrl;
    const auto was_muted = std::find(muted.begin(), muted.end(), index);
    if (held(code) || was_muted != muted.end()) {
        // X's auto-repeat of a key already held: one press is one action,
        // except in a field being edited.
        if (!repeats_in_field(code)) {
            return;
        }
        if (held(code)) {
            {
                ContextScope scope(ctx);
                if (printable) {
                    io.AddInputCharacter(c);
                }
                for (const HeldKey& k : held_keys) {
                    if (k.code == code) {
                        io.KeysDownDuration[k.index] = -1.0F; // seen as newly pressed by the next frame
                    }
                }
            }
            if (imgui_reads(index)) {
                panel.input_frame();
            } else {
                glutPostWindowRedisplay(panel.window());
            }
            return;
        }
        muted.erase(was_muted); // held again from here on, as a new press
    }
    if (code == KEY_TAB && !ctrl) {
        // freeglut never reports Shift+Tab on common keymaps (X makes it
        // ISO_Left_Tab); where it does, it goes backwards.
        held_keys.push_back({code, index, false}); // never fed to ImGui, but its release is known
        tab(io.KeyShift ? -1 : 1);
        watch_held();
        return;
    }
    if (code == KEY_ENTER) {
        // ImGui presses buttons with Space only; Enter edits or commits fields.
        index = !nav.field_focused() && !nav.busy() ? KEY_SPACE : KEY_ENTER;
    }
    if (printable) {
        type_char(c);
    }
    held_keys.push_back({code, index, modifier});
    feed_key(index, true, imgui_reads(index));
    watch_held();
}

void PanelInput::key_up(int code, int index)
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
        for (int r : released) {
            // Another key fed as the same entry may still be down.
            const bool still = std::any_of(held_keys.begin(), held_keys.end(),
                                           [&](const HeldKey& k) { return k.index == r; });
            io.KeysDown[r] = still;
            frame = frame || imgui_reads(r);
        }
    }
    if (frame) {
        panel.input_frame();
    } else {
        glutPostWindowRedisplay(panel.window());
    }
}

void PanelInput::type_char(unsigned char c)
{
    const int stop = nav.focused_stop();
    if (nav.idle_field(stop) && c != KEY_SPACE) {
        // Typing on a focused field starts editing it, replacing its text.
        flush_chars();
        nav.request_edit(stop);
        panel.input_frame();
    }
    ContextScope scope(ctx);
    io.AddInputCharacter(c);
}

void PanelInput::special(const InputEvent& e)
{
    panel.ensure_laid_out();
    apply_modifiers(e);
    const int code = e.code;
    if (e.modifier) {
        // A modifier changes what the keys still held report when they go
        // up, so they are let go now; their auto-repeats count as no press.
        std::vector<int> lifted;
        for (const HeldKey& h : held_keys) {
            if (h.code != code && !h.modifier) {
                lifted.push_back(h.index);
            }
        }
        if (!lifted.empty()) {
            {
                ContextScope scope(ctx);
                for (int index : lifted) {
                    io.KeysDown[index] = false;
                }
            }
            held_keys.erase(std::remove_if(held_keys.begin(), held_keys.end(),
                                           [&](const HeldKey& h) {
                                               return std::find(lifted.begin(), lifted.end(), h.index) !=
                                                      lifted.end();
                                           }),
                            held_keys.end());
            muted.insert(muted.end(), lifted.begin(), lifted.end());
            panel.input_frame();
        }
    }
    if (code < static_cast<int>(IM_ARRAYSIZE(ImGuiIO::KeysDown))) {
        if (e.down) {
            key_down(code, e.index, 0, e.modifier);
        } else {
            key_up(code, e.index);
        }
    }
}

} // namespace glui_detail
