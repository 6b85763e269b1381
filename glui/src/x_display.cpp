// The X side of the panel's input and scale, on freeglut's own connection
// as GLX names it: detectable auto-repeat, the modifier keys, the held
// keys, buttons and focus, and the Xft.dpi resource.
#include "x_display.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cstring>

namespace glui_detail {

XLink link_current_window()
{
    XLink link;
    Display* dpy = glXGetCurrentDisplay();
    if (dpy == nullptr) {
        return link;
    }
    link.display = dpy;
    link.window = glXGetCurrentDrawable();
    Bool supported = False;
    XkbSetDetectableAutoRepeat(dpy, True, &supported);
    XModifierKeymap* map = XGetModifierMapping(dpy);
    if (map != nullptr) {
        for (int i = 0; i < 8 * map->max_keypermod; ++i) {
            if (map->modifiermap[i] != 0) {
                link.modifier_keycodes.push_back(map->modifiermap[i]);
            }
        }
        XFreeModifiermap(map);
    }
    return link;
}

HeldInX held_in_x(const XLink& link)
{
    HeldInX held;
    auto* dpy = static_cast<Display*>(link.display);
    if (dpy == nullptr) {
        return held;
    }
    char keymap[32] = {};
    XQueryKeymap(dpy, keymap);
    for (int code = 0; code < 256 && !held.key_down; ++code) {
        const bool down = (keymap[code / 8] & (1 << (code % 8))) != 0;
        held.key_down = down && std::find(link.modifier_keycodes.begin(), link.modifier_keycodes.end(),
                                          code) == link.modifier_keycodes.end();
    }
    Window root = 0;
    Window child = 0;
    int root_x = 0;
    int root_y = 0;
    int win_x = 0;
    int win_y = 0;
    unsigned mask = 0;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &root_x, &root_y, &win_x, &win_y, &mask);
    held.button_down = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    held.focused = focus == PointerRoot || focus == link.window;
    return held;
}

// Xft.dpi as GNOME, KDE, Xfce or xrdb put it into the RESOURCE_MANAGER
// property, which Xlib hands over with the connection.
std::optional<std::string> xft_dpi_resource()
{
    Display* display = glXGetCurrentDisplay();
    const char* resources = display != nullptr ? XResourceManagerString(display) : nullptr;
    if (resources == nullptr) {
        return std::nullopt;
    }
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (db == nullptr) {
        return std::nullopt;
    }
    char* type = nullptr;
    XrmValue value{};
    std::optional<std::string> dpi;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) != 0 && value.addr != nullptr &&
        type != nullptr && std::strcmp(type, "String") == 0) {
        dpi = std::string(value.addr);
    }
    XrmDestroyDatabase(db);
    return dpi;
}

} // namespace glui_detail
