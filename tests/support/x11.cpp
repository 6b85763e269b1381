// XTest input and screen read-back for end-to-end tests of the real binary.
#include "x11.h"

#include "wait.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

// Finds windows by walking the X window tree, reads their position and pixels back, and injects
// pointer and key events through XTest, all on the one connection opened in the constructor.
// Requests about a window that may vanish run under a scoped error guard, so they fail through
// their results. Positions relative to a window become screen positions through its geometry
// before input is sent. Input calls flush without waiting for the program to react, so a caller
// must wait for the effect itself.
int ignore_x_error(Display* /*display*/, XErrorEvent* /*error*/)
{
    return 0;
}

namespace {

// A window can vanish between finding it and reading it (the program under
// test quit); Xlib's default handler would then end the test process. While
// one of these lives, errors only make the request fail. The handler is
// process-wide, so it is put back as soon as the request is answered.
class IgnoreErrors {
  public:
    explicit IgnoreErrors(Display* dpy) : dpy(dpy), previous(XSetErrorHandler(ignore_x_error)) {}
    ~IgnoreErrors()
    {
        // Errors arrive asynchronously: the round trip brings in those of every request made under
        // the guard while the ignoring handler is still installed.
        XSync(dpy, False);
        XSetErrorHandler(previous);
    }
    IgnoreErrors(const IgnoreErrors&) = delete;
    IgnoreErrors& operator=(const IgnoreErrors&) = delete;

  private:
    Display* dpy;
    XErrorHandler previous;
};

} // namespace

XConnection::XConnection(const char* display_name) : dpy(XOpenDisplay(display_name))
{
    if (dpy == nullptr) {
        // Throwing here means the destructor does not run, so XCloseDisplay is not given a null
        // display.
        throw std::runtime_error("cannot open the X display");
    }
}

XConnection::~XConnection()
{
    XCloseDisplay(dpy);
}

// Depth first, testing `w` itself before its children; `depth` is how many levels may still be
// descended. From the root with 3, windows up to three levels below it have their names compared.
static std::optional<Window> search(Display* dpy, Window w, const std::string& title, int depth)
{
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) != 0 && name != nullptr) {
        const bool match = title == name;
        XFree(name);
        if (match) {
            return w;
        }
    }
    // A window manager reparents clients one or two levels down.
    if (depth == 0) {
        return std::nullopt;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        found = search(dpy, children[i], title, depth - 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::optional<Window> XConnection::find_window(const std::string& title)
{
    std::optional<Window> w;
    {
        const IgnoreErrors guard(dpy);
        w = search(dpy, DefaultRootWindow(dpy), title, 3);
    }
    // The search also matches windows that are not mapped yet, so the one found still has to be
    // viewable.
    if (w && is_viewable(*w)) {
        return w;
    }
    return std::nullopt;
}

std::optional<Window> XConnection::wait_for_window(const std::string& title,
                                                   std::chrono::milliseconds deadline)
{
    std::optional<Window> w;
    // Each poll overwrites `w`, so the last answer is what gets returned: the window, or nullopt
    // when time ran out.
    wait_until([&] { return (w = find_window(title)).has_value(); }, deadline);
    return w;
}

Box XConnection::geometry(Window w)
{
    const IgnoreErrors guard(dpy);
    XWindowAttributes a{};
    XGetWindowAttributes(dpy, w, &a);
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes' own x and y are relative to the parent, which may be a window manager's
    // frame, so the window's origin is translated to the root instead.
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return box_at(x, y, a.width, a.height);
}

bool XConnection::is_viewable(Window w)
{
    const IgnoreErrors guard(dpy);
    XWindowAttributes a{};
    // IsViewable also needs every ancestor mapped, not just `w`.
    return XGetWindowAttributes(dpy, w, &a) != 0 && a.map_state == IsViewable;
}

Image XConnection::capture(Window w)
{
    const Box g = geometry(w);
    return capture(w, box_at(0, 0, g.width(), g.height()));
}

Image XConnection::capture(Window w, const Box& area)
{
    Image out;
    if (area.width() <= 0 || area.height() <= 0) {
        return out;
    }
    const IgnoreErrors guard(dpy);
    // X refuses with BadMatch when the window is not viewable or the area reaches off the screen;
    // under the guard that comes back as null, hence an empty image.
    XImage* image = XGetImage(dpy, w, area.left, area.top, static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return out;
    }
    out.width = area.width();
    out.height = area.height();
    // Counts the bits of red: mask 0xFF0000 gives 8, a 16-bit screen's 0xF800 gives 5.
    out.channel_bits = std::clamp(__builtin_popcountl(image->red_mask), 1, 8);
    out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
    // The usual 24-bit screen keeps a pixel in 32 bits as 0x00RRGGBB; read
    // that directly, since the benchmark captures every millisecond.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                        image->byte_order == LSBFirst;
    for (int y = 0; y < out.height; ++y) {
        // Rows may be padded, so the step is bytes_per_line rather than width times the pixel
        // size.
        const char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = 0; x < out.width; ++x) {
            std::uint32_t p = 0;
            if (direct) {
                std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            } else {
                p = static_cast<std::uint32_t>(XGetPixel(image, x, y));
            }
            // 0x00FF8000 becomes {255, 128, 0}.
            out.pixels.push_back({static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                  static_cast<int>(p & 0xFF)});
        }
    }
    XDestroyImage(image);
    return out;
}

void XConnection::move_pointer(Window w, int x, int y)
{
    const Box g = geometry(w);
    // XTest wants screen coordinates: (320, 240) in a window at (100, 50) goes to (420, 290).
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), g.left + x, g.top + y, CurrentTime);
    XFlush(dpy);
}

void XConnection::button(unsigned b, bool press)
{
    XTestFakeButtonEvent(dpy, b, press ? True : False, CurrentTime);
    XFlush(dpy);
}

void XConnection::click(Window w, int x, int y, unsigned b)
{
    // The pointer moves first, because a press goes to whatever lies under it.
    move_pointer(w, x, y);
    button(b, true);
    button(b, false);
}

bool XConnection::wait_until_buttons_up(std::chrono::milliseconds deadline)
{
    constexpr unsigned BUTTONS = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    return wait_until(
        [&] {
            Window root = None;
            Window child = None;
            int root_x = 0;
            int root_y = 0;
            int x = 0;
            int y = 0;
            unsigned mask = 0;
            XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &root_x, &root_y, &x, &y, &mask);
            // The mask also carries modifiers such as Shift or Caps Lock, which must not count as
            // buttons.
            return (mask & BUTTONS) == 0;
        },
        deadline);
}

void XConnection::key(unsigned long keysym, bool press)
{
    // Only the key is looked up, not its level: XK_Q alone presses the same key as XK_q, and tap()
    // adds the Shift.
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    XTestFakeKeyEvent(dpy, code, press ? True : False, CurrentTime);
    XFlush(dpy);
}

void XConnection::tap(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    // Level 0 is the plain key, level 1 the shifted one. For XK_Q they hold XK_q and XK_Q, so
    // Shift is needed; a keysym already on level 0 goes without.
    const bool shifted =
        XkbKeycodeToKeysym(dpy, code, 0, 0) != keysym && XkbKeycodeToKeysym(dpy, code, 0, 1) == keysym;
    if (shifted) {
        key(XK_Shift_L, true);
    }
    key(keysym, true);
    key(keysym, false);
    if (shifted) {
        // Released after the key, so that press and release both carry Shift and later keys do
        // not.
        key(XK_Shift_L, false);
    }
}

void XConnection::type(const std::string& text)
{
    for (const char c : text) {
        switch (c) {
        case '\n':
            tap(XK_Return);
            break;
        case '\t':
            tap(XK_Tab);
            break;
        case '\b':
            tap(XK_BackSpace);
            break;
        default:
            // Where char is signed, byte 0xE9 would widen to a huge keysym; the cast keeps it 233.
            tap(static_cast<unsigned char>(c));
        }
    }
}

void XConnection::focus(Window w)
{
    // `w` must be viewable, or X answers BadMatch. Should it stop being so later, the focus
    // reverts to following the pointer.
    XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the focus change before returning.
    XSync(dpy, False);
}
