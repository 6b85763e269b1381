// The X side of the panel's input and scale, on freeglut's own connection
// as GLX names it: detectable auto-repeat, Shift+Tab bound, the modifier keys,
// the held keys, buttons and focus, the Xft.dpi resource, and what becomes of X's
// errors on that connection.
#include "x_display.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include "message.h"
#include "x_back_tab.h"

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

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
    bind_back_tab(dpy);
    return link;
}

// The keys that only modify others, as the keymap has them now: it may
// change while the program runs (xmodmap), and a key that has become Tab
// counts as held like any other.
static std::vector<unsigned char> modifier_keycodes(Display* dpy)
{
    std::vector<unsigned char> codes;
    XModifierKeymap* map = XGetModifierMapping(dpy);
    if (map != nullptr) {
        for (int i = 0; i < 8 * map->max_keypermod; ++i) {
            if (map->modifiermap[i] != 0) {
                codes.push_back(map->modifiermap[i]);
            }
        }
        XFreeModifiermap(map);
    }
    return codes;
}

HeldInX held_in_x(const XLink& link)
{
    HeldInX held;
    auto* dpy = static_cast<Display*>(link.display);
    if (dpy == nullptr) {
        return held;
    }
    const std::vector<unsigned char> modifiers = modifier_keycodes(dpy);
    char keymap[32] = {};
    XQueryKeymap(dpy, keymap);
    for (int code = 0; code < 256 && !held.key_down; ++code) {
        const bool down = (keymap[code / 8] & (1 << (code % 8))) != 0;
        held.key_down = down && std::find(modifiers.begin(), modifiers.end(), code) == modifiers.end();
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

bool x_input_waiting(const XLink& link)
{
    if (link.display == nullptr) {
        return false;
    }
    pollfd connection{ConnectionNumber(static_cast<Display*>(link.display)), POLLIN, 0};
    return poll(&connection, 1, 0) > 0;
}

unsigned long current_x_window()
{
    return glXGetCurrentDisplay() != nullptr ? glXGetCurrentDrawable() : 0;
}

namespace {

struct TrappedErrors {
    Display* display = nullptr;                   // freeglut's connection
    int glx_errors = 0;                           // GLX's first error code, which its own codes count from
    void (*lost)(unsigned long window) = nullptr; // told of each window an error names
    std::set<std::pair<int, int>> said;           // error code and request of each kind said
    bool asking = false;                          // x_window_exists's own error is its answer
};

TrappedErrors& trapped()
{
    static TrappedErrors errors;
    return errors;
}

// GLX's own error codes for drawables that are gone (glxproto.h, whose
// wire structures need Xlib's private headers), counted from the
// extension's first error code.
constexpr int GLX_BAD_DRAWABLE = 2;
constexpr int GLX_BAD_CURRENT_WINDOW = 5;
constexpr int GLX_BAD_CURRENT_DRAWABLE = 11;
constexpr int GLX_BAD_WINDOW = 12;

bool about_a_lost_window(const TrappedErrors& t, int code)
{
    if (code == BadWindow || code == BadDrawable) {
        return true;
    }
    const int glx = code - t.glx_errors;
    return t.glx_errors > 0 && (glx == GLX_BAD_DRAWABLE || glx == GLX_BAD_CURRENT_WINDOW ||
                                glx == GLX_BAD_CURRENT_DRAWABLE || glx == GLX_BAD_WINDOW);
}

// Runs inside Xlib, in the middle of whatever call failed: it only notes.
int on_x_error(Display* display, XErrorEvent* error)
{
    TrappedErrors& t = trapped();
    if (t.asking) {
        return 0;
    }
    if (about_a_lost_window(t, error->error_code)) {
        if (t.lost != nullptr) {
            t.lost(error->resourceid);
        }
        return 0;
    }
    if (t.said.insert({error->error_code, error->request_code}).second) {
        char text[256] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        glui_detail::say("X error \"%s\" on request %d.%d for 0x%lx; going on", text, error->request_code,
                         error->minor_code, error->resourceid);
    }
    return 0;
}

} // namespace

void trap_x_errors(void (*lost)(unsigned long window))
{
    TrappedErrors& t = trapped();
    Display* display = glXGetCurrentDisplay();
    if (t.display != nullptr || display == nullptr) {
        return;
    }
    t.display = display;
    t.lost = lost;
    int glx_events = 0;
    if (glXQueryExtension(display, &t.glx_errors, &glx_events) == False) {
        t.glx_errors = 0;
    }
    XSetErrorHandler(on_x_error);
}

bool x_window_exists(unsigned long window)
{
    TrappedErrors& t = trapped();
    if (t.display == nullptr) {
        return true;
    }
    XSync(t.display, False); // errors already on their way are noted first, as ever
    t.asking = true;
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(t.display, window, &attributes) != 0;
    t.asking = false;
    return exists;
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
