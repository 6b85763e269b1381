// A window manager of the table started on the test's display, with
// settings and (for one that needs it) a D-Bus session of its own, waited for
// until it frames a probe window; and the questions the tests ask of it.
#include "window_manager.h"

#include "wait.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

const WindowManagerKind OPENBOX{"openbox", "openbox", {"--sm-disable"}};
// Compositing off: the tests read windows back from the screen, as they do
// under openbox.
const WindowManagerKind XFWM4{"xfwm4", "xfwm4", {"--compositor=off", "--sm-client-disable"}, true};
const std::vector<WindowManagerKind> WINDOW_MANAGERS{OPENBOX, XFWM4};

void PrintTo(const WindowManagerKind& kind, std::ostream* os)
{
    *os << kind.name;
}

std::vector<unsigned long> window_list_property(Display* dpy, Window w, const char* name, long max_items)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, max_items, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

// How long openbox may take before it manages its first window. On a cold
// machine it first builds the fontconfig cache, which takes tens of seconds.
constexpr auto WM_READY_DEADLINE = 120s;

WindowManager::WindowManager(XConnection& x, const WindowManagerKind& kind) : x(x), kind(kind)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "window-manager.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a directory for " + std::string(kind.name) + "'s settings");
    }
    home = pattern;
    std::filesystem::create_directory(home + "/config");
    // Set in the test's own environment, which the window manager and the
    // program then start in: the user's settings never reach either (a
    // focus that follows the pointer, say), and GTK starts no
    // accessibility bus that would outlive the test.
    const std::pair<const char*, std::string> environment[] = {
        {"XDG_CONFIG_HOME", home + "/config"},
        {"NO_AT_BRIDGE", "1"},
        {"DBUS_SESSION_BUS_ADDRESS", bus_address()},
    };
    for (const auto& [name, value] : environment) {
        const char* before = std::getenv(name);
        saved_environment.emplace_back(name,
                                       before != nullptr ? std::optional<std::string>(before) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }
    try {
        if (kind.needs_session_bus) {
            start_session_bus();
        }
        try {
            process.emplace(kind.program, kind.args, home + "/wm.log");
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string(e.what()) + " (scripts/install-deps test installs it)");
        }
        wait_until_managing();
    } catch (...) {
        // No destructor runs for a window manager that never started.
        stop();
        throw;
    }
}

// A process's state and parent, from /proc: "pid (command) state ppid ...",
// where the command may hold blanks and parentheses. State 0 once it is gone.
static std::pair<char, pid_t> state_of(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    char state = 0;
    pid_t ppid = 0;
    if (std::getline(stat, line) && line.rfind(')') != std::string::npos) {
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        fields >> state >> ppid;
    }
    return {state, ppid};
}

// The services the bus started: processes that have its address in their
// environment and that the test did not start itself (the bus detaches
// them from itself, so they are nobody's children).
static std::vector<pid_t> services_of(const std::string& bus_address)
{
    const std::string wanted = "DBUS_SESSION_BUS_ADDRESS=" + bus_address;
    std::vector<pid_t> services;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(name));
        if (pid == getpid() || state_of(pid).second == getpid()) {
            continue;
        }
        std::ifstream environment(entry.path() / "environ");
        std::string variable;
        while (std::getline(environment, variable, '\0')) {
            // The bus gives its services its address with its guid after a comma.
            if (variable.rfind(wanted, 0) == 0 &&
                (variable.size() == wanted.size() || variable[wanted.size()] == ',')) {
                services.push_back(pid);
                break;
            }
        }
    }
    return services;
}

WindowManager::~WindowManager()
{
    stop();
}

void WindowManager::stop()
{
    process.reset();
    if (bus) {
        // The services the bus started (xfconfd) end once it has gone, and
        // write their settings as they do: the directory goes after them.
        const std::vector<pid_t> services = services_of(bus_address());
        bus.reset();
        const auto gone = [&] {
            for (pid_t service : services) {
                const char state = state_of(service).first;
                if (state != 0 && state != 'Z') { // a zombie has written all it will
                    return false;
                }
            }
            return true;
        };
        if (!wait_until(gone, std::chrono::seconds(10))) {
            for (pid_t service : services) {
                kill(service, SIGKILL);
            }
        }
    }
    for (const auto& [name, before] : saved_environment) {
        if (before) {
            setenv(name.c_str(), before->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::error_code ignored; // a service still ending may write there yet
    std::filesystem::remove_all(home, ignored);
}

// A session bus of the window manager's own: it reads its settings through
// the service the bus starts (xfconfd), and ends when the bus does.
void WindowManager::start_session_bus()
{
    const std::string socket = home + "/bus";
    try {
        bus.emplace(
            "dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--nopidfile", "--address=" + bus_address()},
            home + "/bus.log");
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " (scripts/install-deps test installs dbus-daemon)");
    }
    bool exited = false;
    const bool listening = wait_until(
        [&] {
            exited = !bus->running();
            return exited || std::filesystem::exists(socket);
        },
        WM_READY_DEADLINE);
    std::ifstream log(home + "/bus.log");
    std::ostringstream said;
    said << log.rdbuf();
    if (exited || !listening) {
        throw std::runtime_error(std::string("the session bus for ") + kind.name +
                                 (exited ? " exited at start" : " never listened") + ": " + said.str());
    }
}

std::string WindowManager::last_words() const
{
    std::ifstream log(home + "/wm.log");
    std::string line;
    std::string last;
    while (std::getline(log, line)) {
        if (!line.empty()) {
            last = line;
        }
    }
    return last.empty() ? "nothing on stderr" : "its last line on stderr: " + last;
}

std::vector<unsigned long> WindowManager::clients()
{
    return window_list_property(x.display(), root(), "_NET_CLIENT_LIST");
}

bool WindowManager::manages(Window w, std::chrono::milliseconds deadline)
{
    return wait_until(
        [&] {
            for (unsigned long c : clients()) {
                if (c == w) {
                    return true;
                }
            }
            return false;
        },
        deadline);
}

void WindowManager::close(Window w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x.display(), "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2; // from a pager or taskbar, i.e. on the user's behalf
    XSendEvent(x.display(), root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(x.display(), False);
}

static Window parent_of(Display* dpy, Window w)
{
    Window root_return = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy, w, &root_return, &parent, &children, &count) == 0) {
        return 0;
    }
    if (children != nullptr) {
        XFree(children);
    }
    return parent;
}

// Claiming the screen (_NET_SUPPORTING_WM_CHECK) comes before a window
// manager can manage anything, so the wait is for a probe window's frame.
void WindowManager::wait_until_managing()
{
    Display* dpy = x.display();
    const Window probe = XCreateSimpleWindow(dpy, root(), 0, 0, 64, 64, 0, 0, 0);
    XStoreName(dpy, probe, "window-manager probe");
    XMapWindow(dpy, probe);
    XSync(dpy, False);
    bool claimed = false;
    bool exited = false;
    const bool framed = wait_until(
        [&] {
            if (!process->running()) {
                exited = true;
                return true;
            }
            claimed = claimed || !window_list_property(dpy, root(), "_NET_SUPPORTING_WM_CHECK").empty();
            const Window parent = parent_of(dpy, probe);
            return claimed && parent != 0 && parent != root();
        },
        WM_READY_DEADLINE);
    XDestroyWindow(dpy, probe);
    XSync(dpy, False);
    const std::string seconds = std::to_string(WM_READY_DEADLINE.count()) + " s";
    const std::string name = kind.name;
    if (exited) {
        throw std::runtime_error(name + " exited before it managed a window; " + last_words());
    }
    if (!framed) {
        throw std::runtime_error(
            claimed ? name + " claimed the screen but within " + seconds +
                          " never reparented a probe window into a frame; " + last_words()
                    : name + " never claimed the screen (no _NET_SUPPORTING_WM_CHECK) within " + seconds +
                          "; " + last_words());
    }
}

Window frame_of(Display* dpy, Window w)
{
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(dpy, w, &root, &parent, &children, &count) == 0) {
            return w;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || parent == 0) {
            return w;
        }
        w = parent;
    }
}
