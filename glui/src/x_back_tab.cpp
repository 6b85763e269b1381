// Shift+Tab whatever lock is on. freeglut drops keys that type nothing, and
// ISO_Left_Tab types nothing: bound to a character, it reaches the panel.
// Xlib matches a binding to the modifiers left over after the key's own, so
// a lock left on (Lock, or Num Lock's and Scroll Lock's modifiers) would
// keep it from matching: those are taken off the Shift+Tab key's events as
// Xlib reads them, through its documented hook into event conversion.
#include "x_back_tab.h"

#include "input_event.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/keysym.h>
// Xlibint.h's own min and max would break the standard headers.
#undef min
#undef max

#include <bitset>

namespace glui_detail {

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

constexpr int KEYCODES = 256;
constexpr unsigned SENT_EVENT_BIT = 0x80; // set in a wire event's type when a client sent it

struct BackTab {
    Display* display = nullptr;                  // freeglut's connection, once bound
    std::bitset<KEYCODES> keys[XkbNumKbdGroups]; // by keyboard group: ISO_Left_Tab under Shift
    unsigned locks = LockMask;                   // the modifiers the lock keys set
    WireToEvent key_press = nullptr;             // Xlib's own conversions, run first
    WireToEvent key_release = nullptr;
};

BackTab& back_tab()
{
    static BackTab b;
    return b;
}

// Runs inside Xlib, with the connection locked, as each key event is read:
// it asks nothing of Xlib and only reads the tables refresh_back_tab_keys
// made. A binding that names modifier keys is no way round the locks: Xlib
// recomputes it inside a keymap change, with the connection locked, and
// hangs there.
Bool key_event(Display* dpy, XEvent* re, xEvent* wire)
{
    BackTab& b = back_tab();
    const bool press = (wire->u.u.type & ~SENT_EVENT_BIT) == KeyPress;
    const WireToEvent convert = press ? b.key_press : b.key_release;
    if (convert == nullptr || convert(dpy, re, wire) == False) {
        return False;
    }
    XKeyEvent& key = re->xkey;
    const unsigned group = XkbGroupForCoreState(key.state);
    if ((key.state & ShiftMask) != 0 && key.keycode < KEYCODES && b.keys[group].test(key.keycode)) {
        key.state &= ~b.locks;
    }
    return True;
}

} // namespace

void refresh_back_tab_keys(void* display)
{
    auto* dpy = static_cast<Display*>(display);
    BackTab& b = back_tab();
    if (dpy == nullptr || dpy != b.display) {
        return;
    }
    int min_code = 0;
    int max_code = 0;
    XDisplayKeycodes(dpy, &min_code, &max_code);
    for (int group = 0; group < XkbNumKbdGroups; ++group) {
        // Looked up as Xlib looks up an event's key, so a key with fewer
        // groups than the keyboard wraps round as it does there.
        b.keys[group].reset();
        const unsigned state = XkbBuildCoreState(ShiftMask, group);
        for (int code = min_code; code <= max_code && code < KEYCODES; ++code) {
            KeySym sym = NoSymbol;
            if (XkbLookupKeySym(dpy, static_cast<KeyCode>(code), state, nullptr, &sym) != False &&
                sym == XK_ISO_Left_Tab) {
                b.keys[group].set(static_cast<size_t>(code));
            }
        }
    }
    b.locks = LockMask | XkbKeysymToModifiers(dpy, XK_Num_Lock) | XkbKeysymToModifiers(dpy, XK_Scroll_Lock);
    // A lock on Shift's own modifier would take Shift+Tab's Shift with it.
    b.locks &= ~static_cast<unsigned>(ShiftMask);
}

void bind_back_tab(void* display)
{
    auto* dpy = static_cast<Display*>(display);
    BackTab& b = back_tab();
    if (dpy == nullptr || b.display != nullptr) {
        return; // freeglut keeps one connection
    }
    b.display = dpy;
    const unsigned char text[] = {CHAR_BACK_TAB};
    XRebindKeysym(dpy, XK_ISO_Left_Tab, nullptr, 0, text, 1);
    refresh_back_tab_keys(dpy);
    b.key_press = XESetWireToEvent(dpy, KeyPress, key_event);
    b.key_release = XESetWireToEvent(dpy, KeyRelease, key_event);
}

} // namespace glui_detail
