// A panel's input: each event is handled at once or, in a flood, queued
// behind the program's timers; keys and buttons are fed into ImGui and
// answered with a frame each. Characters typed into a field and pointer
// motion wait for the next frame. No key or button stays held once X has
// let go of it, and X's auto-repeat only repeats in a field being edited.
#include "panel_input.h"

#include "control_frame.h"
#include "current_scopes.h"
#include "imgui_compat.h"
#include "panel_window.h"
#include "x_back_tab.h"

#include <algorithm>
#include <cctype>

namespace glui_detail {

constexpr unsigned HELD_CHECK_MS = 100; // how often held input is checked against the X server
// Input work the panel does before GLUT's loop gets its turn again (its
// timers wait meanwhile), and the pause after which it counts as had.
constexpr auto INPUT_BUDGET = std::chrono::milliseconds(20);
constexpr auto IDLE_GAP = std::chrono::milliseconds(5);
// Input work after which the panel lets GLUT read what X has sent since:
// while a flood arrives, the longer the panel works, the more events wait in
// the X server and its socket, and the next read brings them all into
// Xlib's queue at once (about 200 bytes each, whose room Xlib keeps for
// good), where the panel's own queue keeps them at 14.
constexpr auto READ_SLICE = std::chrono::milliseconds(1);
// A flood still arrives while its events come closer together than this.
constexpr auto ARRIVAL_GAP = std::chrono::milliseconds(5);
constexpr int EDIT_START_TRIES = 4; // frames given to a requested edit to start

static ImGuiIO& io_of(ImGuiContext* ctx)
{
    ContextScope scope(ctx);
    return ImGui::GetIO();
}

PanelInput::PanelInput(Panel& panel, ImGuiContext* ctx, ControlFrame& controls)
    : panel(panel), ctx(ctx), io(io_of(ctx)), controls(controls)
{
}

void PanelInput::event(const InputEvent& e)
{
    // Each event is handled at once, unless a flood of them has already
    // kept the panel busy for INPUT_BUDGET: GLUT reads every pending X event
    // before it runs a timer, so the rest wait, in order, for a timer of the
    // panel's own, and the program's timers get their turn in between.
    const auto now = std::chrono::steady_clock::now();
    arrived = now;
    if (now - work_end > IDLE_GAP) {
        slice_start = now; // GLUT's loop went round since the last event
    }
    if (queued.empty() && !slice_over(now - slice_start)) {
        handle(e);
        work_end = std::chrono::steady_clock::now();
        return;
    }
    if (e.kind == InputEvent::MOTION && !queued.empty() &&
        unpacked(queued.back()).kind == InputEvent::MOTION && unpacked(queued.back()).down == e.down) {
        queued.back() = packed(e); // only the last place matters
    } else {
        queued.push_back(packed(e));
    }
    arm_drain();
}

void PanelInput::arm_drain()
{
    if (!drain_pending) {
        drain_pending = true;
        panel.start_timer(0, PanelTimer::drain);
    }
}

bool PanelInput::slice_over(std::chrono::steady_clock::duration worked) const
{
    return worked >= INPUT_BUDGET || (worked >= READ_SLICE && x_input_waiting(x));
}

bool PanelInput::flooded() const
{
    return !queued.empty() &&
           (std::chrono::steady_clock::now() - arrived < ARRIVAL_GAP || x_input_waiting(x));
}

void PanelInput::drain_tick()
{
    drain_pending = false;
    if (queued.empty()) {
        return;
    }
    slice_start = std::chrono::steady_clock::now();
    do {
        const InputEvent e = unpacked(queued.front());
        queued.pop_front();
        handle(e);
    } while (!queued.empty() && !slice_over(std::chrono::steady_clock::now() - slice_start));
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
    case InputEvent::SPECIAL:
        return key(e);
    }
}

void PanelInput::frame()
{
    chars_pending = false;
    framed_x = pointer_x;
    framed_y = pointer_y;
    panel.frame_needed();
}

void PanelInput::flush_chars()
{
    // Typed characters wait for the next frame; anything that moves the
    // focus or ends an edit must come after them.
    if (chars_pending) {
        frame();
    }
}

bool PanelInput::shift_held() const
{
    return std::any_of(held_keys.begin(), held_keys.end(), [](const HeldKey& k) { return k.shift; });
}

void PanelInput::feed_modifiers(const InputEvent& e)
{
    ContextScope scope(ctx);
    glui_detail::feed_modifiers(io, shift_held(), e.ctrl, e.alt);
}

bool PanelInput::buttons_down() const
{
    return std::any_of(std::begin(buttons), std::end(buttons), [](bool b) { return b; });
}

void PanelInput::mouse(const InputEvent& e)
{
    panel.first_frame();
    flush_chars();
    feed_modifiers(e);
    if (e.down && e.button >= 0 && (e.x != framed_x || e.y != framed_y)) {
        // The pointer comes to the place first, in a frame of its own, as it
        // would for a hand on a mouse: newer ImGui releases miss a press that
        // arrives in the very frame the pointer first reaches a control.
        {
            ContextScope scope(ctx);
            feed_mouse_pos(io, static_cast<float>(e.x), static_cast<float>(e.y));
        }
        pointer_x = e.x;
        pointer_y = e.y;
        frame();
    }
    {
        ContextScope scope(ctx);
        // Where the press happened must be known in the same frame as the press.
        feed_mouse_pos(io, static_cast<float>(e.x), static_cast<float>(e.y));
        pointer_x = e.x;
        pointer_y = e.y;
        if (e.button >= 0) {
            feed_mouse_button(io, e.button, e.down);
            buttons[e.button] = e.down;
        } else if (e.wheel != 0.0F) {
            if (!e.down) {
                return; // a wheel step comes as a press and a release
            }
            feed_mouse_wheel(io, e.wheel);
        }
    }
    frame();
    if (e.down && e.button >= 0) {
        controls.after_press();
    }
    watch_held();
}

void PanelInput::motion(int x_pos, int y_pos, bool x_buttons_down)
{
    panel.first_frame();
    if (!x_buttons_down && buttons_down()) {
        // X says no button is held: its release went elsewhere (a window
        // manager's grab, an unmapped window). Let go off the controls, so
        // that no click comes of it.
        let_go(false, true);
    }
    {
        ContextScope scope(ctx);
        feed_mouse_pos(io, static_cast<float>(x_pos), static_cast<float>(y_pos));
    }
    pointer_x = x_pos;
    pointer_y = y_pos;
    // A moving pointer sends hundreds of events a second and only the last
    // place matters: one redisplay answers them all. Presses and keys still
    // get a frame each, with the pointer's place fed in first.
    panel.picture_needed();
}

void PanelInput::entry(bool left)
{
    panel.first_frame();
    flush_chars();
    if (left) {
        ContextScope scope(ctx);
        feed_mouse_off(io); // no hover highlight left behind
    }
    // Outside, keys and buttons go up where the panel never hears of it.
    if (anything_held()) {
        let_go(true, true);
    } else if (left) {
        frame();
    }
}

void PanelInput::window_status()
{
    // Unmapped, iconified or mapped again: whatever was held went up unseen.
    if (panel.has_drawn() && anything_held()) {
        let_go(true, true);
    }
}

bool PanelInput::anything_held() const
{
    return !held_keys.empty() || buttons_down();
}

void PanelInput::let_go(bool keys, bool release_buttons)
{
    {
        ContextScope scope(ctx);
        if (keys) {
            for (const HeldKey& k : held_keys) {
                if (k.fed) {
                    feed_key(io, k.key, false);
                }
            }
            held_keys.clear();
            muted.clear();
            glui_detail::feed_modifiers(io, false, false, false);
        }
        if (release_buttons) {
            // Off every control, so that letting go clicks nothing.
            feed_mouse_off(io);
            for (int b = 0; b < 3; ++b) {
                if (buttons[b]) {
                    feed_mouse_button(io, b, false);
                    buttons[b] = false;
                }
            }
            controls.let_go_arrow();
        }
    }
    frame();
}

void PanelInput::watch_held()
{
    if (held_check_pending || x.display == nullptr || !anything_held()) {
        return;
    }
    held_check_pending = true;
    panel.start_timer(HELD_CHECK_MS, PanelTimer::held_check);
}

void PanelInput::held_tick()
{
    // GLUT reports no focus changes, and a release can go to another window:
    // X itself says what is still held and where the keyboard goes.
    held_check_pending = false;
    if (!anything_held()) {
        seen_gone = false;
        return;
    }
    if (!queued.empty()) {
        // X is ahead of the queue: a release it has had may still wait
        // there, and letting go now would lose that click.
        watch_held();
        return;
    }
    const HeldInX now = held_in_x(x);
    const bool keys_gone = !held_keys.empty() && (!now.key_down || !now.focused);
    const bool buttons_gone = !now.button_down && buttons_down();
    // Twice in a row: a release that came just after GLUT last read its
    // events waits unread while X already says the button is up.
    const bool gone = keys_gone || buttons_gone;
    if (gone && seen_gone) {
        let_go(keys_gone, buttons_gone);
    }
    seen_gone = gone && !seen_gone;
    watch_held();
}

int PanelInput::identity(const InputEvent& e)
{
    // A letter is the same key with Shift, Caps Lock or Ctrl, which change
    // the character GLUT reports (Ctrl folds letters into 1 to 26).
    if (e.kind == InputEvent::KEY) {
        if (e.back_tab) {
            return '\t'; // the Tab key, under Shift
        }
        if (e.ctrl && e.c >= 1 && e.c <= 26) {
            return 'a' + e.c - 1;
        }
        return std::tolower(e.c);
    }
    return e.code;
}

bool PanelInput::held(int code) const
{
    return std::any_of(held_keys.begin(), held_keys.end(), [&](const HeldKey& k) { return k.code == code; });
}

bool PanelInput::repeats_in_field(const InputEvent& e) const
{
    // Held keys repeat in a field being edited, as in any text editor; keys
    // that end the edit or move the focus count once.
    if (e.key == Key::enter || e.key == Key::tab || e.key == Key::escape) {
        return false;
    }
    return controls.editing_field();
}

void PanelInput::key(const InputEvent& e)
{
    panel.first_frame();
    // The keymap may have changed since the last key (setxkbmap, xmodmap):
    // a Shift+Tab to come finds it as it is now.
    refresh_back_tab_keys(x.display);
    if (e.modifier) {
        modifier_key(e);
    } else if (e.down) {
        key_down(e);
    } else {
        key_up(e);
    }
}

void PanelInput::modifier_key(const InputEvent& e)
{
    // A modifier changes what the keys still held report when they go up,
    // so they are let go now; their auto-repeats count as no press. Keys
    // typed before it are typed first: ImGui drops characters that come
    // while Ctrl is down.
    flush_chars();
    std::vector<HeldKey> lifted;
    std::vector<HeldKey> kept;
    for (const HeldKey& h : held_keys) {
        (h.modifier || h.code == e.code ? kept : lifted).push_back(h);
    }
    held_keys = kept;
    held_keys.erase(std::remove_if(held_keys.begin(), held_keys.end(),
                                   [&](const HeldKey& h) { return h.code == e.code; }),
                    held_keys.end());
    if (e.down) {
        held_keys.push_back({e.code, e.code, Key::none, false, true, e.shift_key});
    }
    bool fed = false;
    {
        ContextScope scope(ctx);
        for (const HeldKey& h : lifted) {
            muted.push_back(h.identity);
            if (h.fed) {
                feed_key(io, h.key, false);
                fed = true;
            }
        }
    }
    feed_modifiers(e);
    if (fed) {
        frame();
    }
    watch_held();
}

void PanelInput::key_down(const InputEvent& e)
{
    const int id = identity(e);
    const auto was_muted = std::find(muted.begin(), muted.end(), id);
    if (held(e.code) || was_muted != muted.end()) {
        // X's auto-repeat of a key already held: one press is one action,
        // except in a field being edited.
        if (!repeats_in_field(e)) {
            return;
        }
        if (held(e.code)) {
            repeat(e);
            return;
        }
        muted.erase(was_muted); // held again from here on, as a new press
    }
    if (controls.keyboard_used()) {
        panel.picture_needed(); // the focus rectangle, once a key follows a click
    }
    feed_modifiers(e);
    if (panel_key(e)) {
        held_keys.push_back({e.code, id, e.key, false});
        watch_held();
        return;
    }
    const bool printable = e.types_text();
    if (printable) {
        type_char(e.c);
    }
    // Only a field being edited reads keys from ImGui.
    const bool feed = controls.editing_field() && e.key != Key::none;
    held_keys.push_back({e.code, id, e.key, feed});
    if (feed) {
        // Characters typed before the key go in first, in a frame of their
        // own: newer ImGui releases take a key (Escape's revert, say) before
        // the characters of the same frame.
        flush_chars();
        {
            ContextScope scope(ctx);
            feed_key(io, e.key, true);
        }
        frame();
    } else if (printable) {
        panel.picture_needed();
    }
    watch_held();
}

bool PanelInput::panel_key(const InputEvent& e)
{
    if (e.key == Key::tab && !e.ctrl) {
        // Backwards with Shift, or as X's ISO_Left_Tab, which is what
        // Shift+Tab gives on common keymaps.
        if (controls.has_stops()) {
            flush_chars();
            controls.move_focus(e.back_tab || shift_held() ? -1 : 1, true);
            frame();
        }
        return true;
    }
    if ((e.key == Key::up || e.key == Key::down) && controls.field_focused()) {
        // On the field the arrows step its value, as in any spin field;
        // Tab and Shift+Tab leave it.
        flush_chars();
        controls.step(e.key == Key::up ? +1 : -1);
        frame();
        return true;
    }
    if (controls.editing_field()) {
        if (e.ctrl && (e.key == Key::z || e.key == Key::y)) {
            // The edit's own undo (see ControlFrame); Ctrl+Shift+Z redoes.
            flush_chars();
            controls.undo(e.key == Key::y || shift_held() ? +1 : -1);
            frame();
            return true;
        }
        return false; // the field's own keys
    }
    switch (e.key) {
    case Key::space:
    case Key::enter:
        // On a field they start an edit; on a button or radio button they
        // press it, as a click would.
        if (controls.field_focused()) {
            start_edit();
        } else {
            controls.press();
            frame();
        }
        return true;
    case Key::up:
        controls.move_focus(-1, false);
        frame();
        return true;
    case Key::down:
        controls.move_focus(+1, false);
        frame();
        return true;
    case Key::left:
    case Key::right:
        return true; // the controls stand one above the other: nothing lies beside

    default:
        return false;
    }
}

void PanelInput::start_edit()
{
    flush_chars();
    controls.edit();
    settle_edit();
}

void PanelInput::settle_edit()
{
    // ImGui starts a requested edit a frame or two later, depending on its
    // release; the keys after this one are meant for the field.
    if (!controls.edit_pending()) {
        return;
    }
    for (int i = 0; i < EDIT_START_TRIES && controls.edit_pending(); ++i) {
        frame();
    }
    controls.drop_edit_request(); // started, or not to be
    if (controls.editing_field()) {
        // A field takes keys from the frame after the one it started in
        // (newer ImGui releases route them to it only from then on).
        frame();
    }
}

void PanelInput::type_char(unsigned char c)
{
    if (controls.field_focused() && !controls.editing_field()) {
        start_edit(); // typing on a focused field edits it, replacing its text
    }
    if (controls.editing_field()) {
        flush_chars(); // each key a change of its own, for the field's undo
        ContextScope scope(ctx);
        io.AddInputCharacter(c);
        chars_pending = true;
    }
}

void PanelInput::repeat(const InputEvent& e)
{
    feed_modifiers(e);
    const bool printable = e.types_text();
    if (printable) {
        flush_chars();
        ContextScope scope(ctx);
        io.AddInputCharacter(e.c);
        chars_pending = true;
    }
    const auto k =
        std::find_if(held_keys.begin(), held_keys.end(), [&](const HeldKey& h) { return h.code == e.code; });
    if (k != held_keys.end() && k->fed) {
        // A new press for ImGui: up in one frame, down in the next.
        {
            ContextScope scope(ctx);
            feed_key(io, k->key, false);
        }
        frame();
        {
            ContextScope scope(ctx);
            feed_key(io, k->key, true);
        }
        frame();
    } else {
        panel.picture_needed();
    }
}

void PanelInput::key_up(const InputEvent& e)
{
    // A key is up when GLUT reports either what it came as or the same key
    // under other modifiers. A modifier may have changed both (Ctrl let go
    // before the letter): then which key went up is unknown, and every key
    // is let go.
    const int id = identity(e);
    std::vector<HeldKey> released;
    auto matches = [&](const HeldKey& k) { return !k.modifier && (k.code == e.code || k.identity == id); };
    for (const HeldKey& k : held_keys) {
        if (matches(k)) {
            released.push_back(k);
        }
    }
    held_keys.erase(std::remove_if(held_keys.begin(), held_keys.end(), matches), held_keys.end());
    muted.erase(std::remove(muted.begin(), muted.end(), id), muted.end());
    if (released.empty()) {
        if (std::any_of(held_keys.begin(), held_keys.end(), [](const HeldKey& k) { return !k.modifier; })) {
            let_go(true, false);
        }
        muted.clear();
        return;
    }
    bool fed = false;
    {
        ContextScope scope(ctx);
        for (const HeldKey& r : released) {
            // Another key fed as the same one may still be down.
            const bool still = std::any_of(held_keys.begin(), held_keys.end(),
                                           [&](const HeldKey& k) { return k.fed && k.key == r.key; });
            if (r.fed && !still) {
                feed_key(io, r.key, false);
                fed = true;
            }
        }
    }
    if (fed) {
        frame();
    } else {
        panel.picture_needed();
    }
}

} // namespace glui_detail
