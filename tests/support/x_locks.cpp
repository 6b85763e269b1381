// Lock keys pressed with XTest and checked in XKB's state, a modifier found
// for Scroll Lock where the keymap has none.
#include "x_locks.h"

#include "wait.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <sstream>

namespace {

struct LockKey {
    unsigned bit;
    KeySym keysym;
    const char* name;
};

constexpr LockKey LOCK_KEYS[] = {
    {NUM_LOCK, XK_Num_Lock, "Num Lock"},
    {CAPS_LOCK, XK_Caps_Lock, "Caps Lock"},
    {SCROLL_LOCK, XK_Scroll_Lock, "Scroll Lock"},
};

// The modifiers `key` sets, as the server's modifier map has them now (the
// test's own Xlib keeps an older copy after it changed the map itself).
unsigned modifiers_of(Display* dpy, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    XModifierKeymap* map = XGetModifierMapping(dpy);
    unsigned mods = 0;
    if (map != nullptr && code != 0) {
        for (int m = 0; m < 8; ++m) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                if (map->modifiermap[m * map->max_keypermod + i] == code) {
                    mods |= 1U << m;
                }
            }
        }
    }
    if (map != nullptr) {
        XFreeModifiermap(map);
    }
    return mods;
}

// Scroll Lock onto the first of Mod1..Mod5 that no key sets, or else Mod3.
testing::AssertionResult give_a_modifier(Display* dpy, KeySym keysym, std::chrono::milliseconds deadline)
{
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    if (code == 0) {
        return testing::AssertionFailure() << "no key of the keymap is " << XKeysymToString(keysym);
    }
    XModifierKeymap* map = XGetModifierMapping(dpy);
    if (map == nullptr) {
        return testing::AssertionFailure() << "no modifier map";
    }
    int free_modifier = -1;
    for (int m = Mod1MapIndex; m <= Mod5MapIndex && free_modifier < 0; ++m) {
        bool used = false;
        for (int i = 0; i < map->max_keypermod; ++i) {
            used = used || map->modifiermap[m * map->max_keypermod + i] != 0;
        }
        free_modifier = used ? -1 : m;
    }
    if (free_modifier < 0) {
        // Newer keymaps give every one a key (Mod3 to ISO_Level5_Shift, say),
        // which none of the tests types: Mod3 is taken back for Scroll Lock.
        free_modifier = Mod3MapIndex;
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode taken = map->modifiermap[free_modifier * map->max_keypermod + i];
            if (taken != 0) {
                map = XDeleteModifiermapEntry(map, taken, free_modifier);
            }
        }
    }
    map = XInsertModifiermapEntry(map, code, free_modifier);
    // MappingBusy while a key of the map is down.
    const bool set = wait_until([&] { return XSetModifierMapping(dpy, map) == MappingSuccess; }, deadline);
    XFreeModifiermap(map);
    if (!set) {
        return testing::AssertionFailure() << "the server kept refusing the new modifier map (busy)";
    }
    return testing::AssertionSuccess();
}

unsigned locked_modifiers(Display* dpy)
{
    XkbStateRec state{};
    XkbGetState(dpy, XkbUseCoreKbd, &state);
    return state.locked_mods;
}

} // namespace

std::string lock_names(unsigned locks)
{
    std::string names;
    for (const LockKey& k : LOCK_KEYS) {
        if ((locks & k.bit) != 0) {
            names += (names.empty() ? "" : " + ") + std::string(k.name);
        }
    }
    return names.empty() ? "no lock" : names;
}

testing::AssertionResult set_locks(XConnection& x, unsigned locks, std::chrono::milliseconds deadline)
{
    Display* dpy = x.display();
    if ((locks & SCROLL_LOCK) != 0 && modifiers_of(dpy, XK_Scroll_Lock) == 0) {
        auto given = give_a_modifier(dpy, XK_Scroll_Lock, deadline);
        if (!given) {
            return given << " (to make Scroll Lock a lock)";
        }
    }
    unsigned masks[sizeof LOCK_KEYS / sizeof LOCK_KEYS[0]] = {};
    for (size_t i = 0; i < sizeof LOCK_KEYS / sizeof LOCK_KEYS[0]; ++i) {
        const LockKey& k = LOCK_KEYS[i];
        masks[i] = modifiers_of(dpy, k.keysym);
        const bool wanted = (locks & k.bit) != 0;
        if (masks[i] == 0) {
            if (wanted) {
                return testing::AssertionFailure() << k.name << " sets no modifier in this keymap";
            }
            continue; // nothing of it can be on
        }
        if (((locked_modifiers(dpy) & masks[i]) != 0) != wanted) {
            x.tap(k.keysym);
        }
    }
    std::ostringstream wrong;
    const bool followed = wait_until(
        [&] {
            wrong.str("");
            const unsigned locked = locked_modifiers(dpy);
            for (size_t i = 0; i < sizeof LOCK_KEYS / sizeof LOCK_KEYS[0]; ++i) {
                const bool wanted = (locks & LOCK_KEYS[i].bit) != 0;
                if (masks[i] != 0 && ((locked & masks[i]) != 0) != wanted) {
                    wrong << LOCK_KEYS[i].name << " is " << (wanted ? "off" : "on") << " (locked modifiers 0x"
                          << std::hex << locked << std::dec << "); ";
                }
            }
            return wrong.str().empty();
        },
        deadline);
    if (!followed) {
        return testing::AssertionFailure()
               << "after its key was pressed, wanting " << lock_names(locks) << ": " << wrong.str();
    }
    return testing::AssertionSuccess();
}
