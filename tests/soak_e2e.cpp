// A soak of the real program with real X input: random keys, clicks, drags
// and wheel turns in both windows for a while, after which it must still run
// with flat memory and quit on Esc. DEMO_SOAK_SECONDS sets the length (30 s
// under CI, 5 s otherwise); DEMO_SOAK_SEED replays a run's input.
#include "panel_layout.h"
#include "process.h"
#include "wait.h"
#include "x11.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t DEFAULT_SEED = 4242;
constexpr long MAX_GROWTH_KIB = 1024; // resident memory after the warm-up

double soak_seconds()
{
    if (const char* text = std::getenv("DEMO_SOAK_SECONDS"); text != nullptr && *text != '\0') {
        return std::stod(text);
    }
    return std::getenv("CI") != nullptr ? 30.0 : 5.0;
}

std::uint64_t soak_seed()
{
    const char* text = std::getenv("DEMO_SOAK_SEED");
    return text != nullptr && *text != '\0' ? std::stoull(text, nullptr, 0) : DEFAULT_SEED;
}

// Keys for either window; what each one types depends on the modifiers held
// with it, so the filter below looks at the typed byte.
const std::vector<KeySym> KEYS = [] {
    std::vector<KeySym> keys;
    for (KeySym k = XK_space; k <= XK_asciitilde; ++k) {
        keys.push_back(k);
    }
    for (KeySym k = XK_F1; k <= XK_F12; ++k) {
        keys.push_back(k);
    }
    for (KeySym k :
         {XK_Left, XK_Right, XK_Up, XK_Down, XK_Page_Up, XK_Page_Down, XK_Home, XK_End, XK_Insert, XK_Delete,
          XK_BackSpace, XK_Tab, XK_Return, XK_KP_Enter, XK_KP_Add, XK_KP_Subtract, XK_KP_5}) {
        keys.push_back(k);
    }
    return keys;
}();

// The byte that GLUT (through XLookupString) makes of a key's press with
// these modifiers, or -1 when it types none (a special key).
int typed_byte(Display* dpy, KeyCode code, bool shift, bool control)
{
    XKeyEvent e{};
    e.type = KeyPress;
    e.display = dpy;
    e.keycode = code;
    e.state = (shift ? ShiftMask : 0) | (control ? ControlMask : 0);
    char text[8];
    KeySym sym = 0;
    const int n = XLookupString(&e, text, sizeof text, &sym, nullptr);
    return n > 0 ? static_cast<unsigned char>(text[0]) : -1;
}

// Esc, Q and q end the program (Ctrl+[ and Ctrl+3 type Esc too). In the
// panel, Space and Enter (also typed by Ctrl+M) press the focused control,
// and with no way to tell which has the focus (Tab, the arrows, Home and End
// move it, as they should) they could press Exit.
bool may_end_the_program(int byte, bool panel)
{
    return byte == 27 || byte == 'Q' || byte == 'q' || (panel && (byte == ' ' || byte == '\r'));
}

struct Target {
    Window window;
    const char* name;
    int width;
    int usable_height; // rows from the top that input may reach
    bool panel;
};

class Soak {
  public:
    Soak(XConnection& x, std::uint64_t seed) : x(x), rng(seed) {}

    std::vector<Target> targets;
    std::deque<std::string> recent; // the last few actions, for the failure report

    // One random action: a key, a click, a drag or a wheel turn.
    void act()
    {
        const Target& t = targets[pick(targets.size())];
        const unsigned roll = pick(100);
        std::ostringstream what;
        what << t.name << ": ";
        if (roll < 45) {
            key(t, what);
        } else if (roll < 70) {
            const int px = point_x(t);
            const int py = point_y(t);
            const unsigned b = 1 + pick(3);
            x.click(t.window, px, py, b);
            what << "click button " << b << " at (" << px << ", " << py << ")";
        } else if (roll < 85) {
            drag(t, what);
        } else {
            const int px = point_x(t);
            const int py = point_y(t);
            const unsigned b = 4 + pick(4); // 4, 5 up and down; 6, 7 sideways
            const unsigned turns = 1 + pick(4);
            x.move_pointer(t.window, px, py);
            for (unsigned i = 0; i < turns; ++i) {
                x.button(b, true);
                x.button(b, false);
            }
            what << "wheel button " << b << " x" << turns << " at (" << px << ", " << py << ")";
        }
        remember(what.str());
    }

  private:
    void key(const Target& t, std::ostringstream& what)
    {
        KeySym k = 0;
        KeyCode code = 0;
        bool shift = false;
        bool control = false;
        int byte = -1;
        do {
            k = KEYS[pick(KEYS.size())];
            code = XKeysymToKeycode(x.display(), k);
            const unsigned mods = pick(6); // 0: Shift, 1: Control, otherwise none
            shift = mods == 0;
            control = mods == 1;
            byte = typed_byte(x.display(), code, shift, control);
        } while (code == 0 || may_end_the_program(byte, t.panel));
        x.focus(t.window);
        x.move_pointer(t.window, point_x(t), point_y(t));
        if (shift) {
            x.key(XK_Shift_L, true);
        }
        if (control) {
            x.key(XK_Control_L, true);
        }
        x.tap(k);
        if (control) {
            x.key(XK_Control_L, false);
        }
        if (shift) {
            x.key(XK_Shift_L, false);
        }
        what << "key " << XKeysymToString(k) << (shift ? " +Shift" : "") << (control ? " +Control" : "")
             << ", typing " << byte;
    }

    void drag(const Target& t, std::ostringstream& what)
    {
        const int x0 = point_x(t);
        const int y0 = point_y(t);
        const int x1 = point_x(t);
        const int y1 = point_y(t);
        const unsigned b = 1 + pick(3);
        const int steps = 2 + static_cast<int>(pick(10));
        // Both ends lie above the excluded band, so the straight path does too.
        x.move_pointer(t.window, x0, y0);
        x.button(b, true);
        for (int i = 1; i <= steps; ++i) {
            x.move_pointer(t.window, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        }
        x.button(b, false);
        what << "drag button " << b << " (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    }

    int point_x(const Target& t) { return static_cast<int>(pick(static_cast<std::size_t>(t.width))); }
    int point_y(const Target& t) { return static_cast<int>(pick(static_cast<std::size_t>(t.usable_height))); }

    void remember(std::string action)
    {
        if (recent.size() == 12) {
            recent.pop_front();
        }
        recent.push_back(std::move(action));
    }

    unsigned pick(std::size_t n) { return static_cast<unsigned>(rng() % n); }

    XConnection& x;
    std::mt19937_64 rng;
};

// True while the program's main thread sleeps in GLUT's wait for events
// (select), which it does only once it has handled every event it got.
bool waiting_for_events(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long call = -1;
    in >> call;
#ifdef SYS_select
    if (call == SYS_select) {
        return true;
    }
#endif
    return call == SYS_pselect6;
}

// Input goes no faster than the program takes it: otherwise its queue of
// unread events grows and passes for a leak. Twice in a row, since a thread
// just woken by new events still shows the call it is leaving.
bool settles(pid_t pid, Display* dpy)
{
    XSync(dpy, False);
    int in_a_row = 0;
    return wait_until([&] { return (in_a_row = waiting_for_events(pid) ? in_a_row + 1 : 0) >= 2; }, 10s);
}

std::string trail(const Soak& soak)
{
    std::ostringstream out;
    for (const auto& a : soak.recent) {
        out << "\n    " << a;
    }
    return out.str();
}

} // namespace

TEST(Soak, RandomInputInBothWindowsKeepsTheProgramAliveWithFlatMemory)
{
    using clock = std::chrono::steady_clock;
    const double seconds = soak_seconds();
    const std::uint64_t seed = soak_seed();
    RecordProperty("seed", std::to_string(seed));
    RecordProperty("seconds", std::to_string(seconds));

    const LayoutFile layout; // the program reports where its controls are
    ChildProcess demo(DEMO_BINARY);
    XConnection x;
    // Input aimed at a window that has just gone away fails with BadWindow;
    // the error is let pass and the next check of the process reports the end.
    XSetErrorHandler(ignore_x_error);
    const auto main_window = x.wait_for_window("GLUT test", 20s);
    ASSERT_TRUE(main_window.has_value());
    Soak soak(x, seed);
    const Box mg = x.geometry(*main_window);
    soak.targets.push_back({*main_window, "GLUT test", mg.width(), mg.height(), false});

    // The panel builds its window right after the main one. Its last control
    // is Exit, at the bottom.
    if (const auto panel = x.wait_for_window("GLUI test", 5s)) {
        // The panel may map small and grow once it has laid out its controls.
        Box pg = x.geometry(*panel);
        wait_until(
            [&] {
                std::this_thread::sleep_for(100ms);
                const Box now = x.geometry(*panel);
                const bool same = now.width() == pg.width() && now.height() == pg.height();
                pg = now;
                return same;
            },
            5s);
        // Input stays above the Exit button where the program says it is,
        // or, when that cannot be read, out of the bottom quarter.
        int usable = pg.height() - std::max(pg.height() / 4, 48);
        x.move_pointer(*main_window, 1, 1); // a hovered control changes its colours
        XSync(x.display(), False);
        std::optional<PanelControls> controls;
        std::string why;
        wait_until([&] { return (controls = controls_from_layout(layout.read(), &why)).has_value(); }, 5s);
        if (controls) {
            usable = controls->exit.top - 4;
        } else {
            std::cout << "panel layout not read (" << why << "): keeping out of the bottom quarter\n";
        }
        ASSERT_GT(usable, 0) << "panel too small to keep input away from Exit";
        soak.targets.push_back({*panel, "GLUI test", pg.width(), usable, true});
    } else {
        std::cout << "no \"GLUI test\" window: soaking the main window alone\n";
    }

    const auto start = clock::now();
    const auto warm_end = start + std::chrono::duration<double>(std::max(2.0, seconds / 4));
    const auto end = start + std::chrono::duration<double>(seconds);
    long warm_kib = 0;
    long peak_kib = 0;
    long actions = 0;
    while (clock::now() < end) {
        soak.act();
        ++actions;
        const bool settled = settles(demo.pid(), x.display());
        if (!demo.running()) {
            FAIL() << "the program ended after " << actions << " actions (seed " << seed << "), status "
                   << exit_code(*demo.wait_exit(0ms)) << "; last actions:" << trail(soak);
        }
        if (!settled) {
            FAIL() << "the program was still busy 10 s after action " << actions << " (seed " << seed
                   << "); last actions:" << trail(soak);
        }
        if (warm_kib == 0 && clock::now() >= warm_end) {
            XSync(x.display(), False);
            warm_kib = demo.resident_kib();
        }
        if (warm_kib != 0) {
            peak_kib = std::max(peak_kib, demo.resident_kib());
        }
    }
    XSync(x.display(), False);
    const long final_kib = demo.resident_kib();
    RecordProperty("actions", std::to_string(actions));
    std::cout << actions << " actions in " << seconds << " s; resident memory after warm-up " << warm_kib
              << " KiB, at the end " << final_kib << " KiB, peak " << peak_kib << " KiB\n";
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back in quarantine, so resident
    // memory grows with any allocation; its leak check at exit stands in.
    std::cout << "memory growth not judged under AddressSanitizer\n";
#else
    EXPECT_LT(final_kib - warm_kib, MAX_GROWTH_KIB) << "seed " << seed;
#endif

    // Esc in the main window, with the pointer over it and no button held.
    x.focus(*main_window);
    x.move_pointer(*main_window, mg.width() / 2, mg.height() / 2);
    x.tap(XK_Escape);
    const auto status = demo.wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << "Esc did not end the program";
    EXPECT_EQ(exit_code(*status), 0);
}
