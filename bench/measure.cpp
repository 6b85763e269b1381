// Measures the demo against two bare-GLUT floors, side by side on one
// private Xvfb: the design's floor, a main window and a second GLUT window
// with a GL context of its own drawing the panel's controls flat, and the
// one-window floor, the main window alone. Start-up until every window has
// drawn, CPU while animating and when stopped, peak memory, the timer's real
// period, the longest wait of a timer tick under a typing flood at the panel,
// and the cost of one frame; start-up and memory again with the panel at
// scale 2, and start-up in more pairs of starts alone at each scale. Prints
// the goals' table against the design's floor and the design's cost against
// the one-window floor, and ends with status 1 when a goal is missed (never
// with --quick, which CI runs to catch breakage).
#include "display.h"
#include "panel_layout.h"
#include "process.h"
#include "wait.h"
#include "x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int FRAME_WIDTH = 640; // both main windows sit at (0, 0) with this size
constexpr int FRAME_HEIGHT = 480;

struct Durations {
    int rounds;
    int startup_pairs; // more starts of the demo and the floor, back to back, per round and scale
    int flood_pairs;   // characters typed and deleted again in the typing flood
    double warm_up;    // seconds after the first frame before measuring
    double cpu;        // seconds per CPU figure
    double period;     // seconds of timer watching per run
    double settle;     // seconds after stopping before measuring
    double min_time;   // Google Benchmark's minimum time per repetition
};

// Seven rounds: the ratios' goals are a few per cent wide, and the median
// of seven paired rounds stays inside that on a machine others are using.
// Start-up is the exception: one start's ratio to the floor's next start
// strays by 10 to 20 % either way on a quiet machine (loading the GL driver
// in glutInit takes 50 to 78 ms), so each round adds four more pairs of
// starts alone at each scale, which cost a few seconds.
constexpr Durations FULL{7, 4, 2000, 1.0, 5.0, 6.0, 0.5, 1.0};
constexpr Durations QUICK{1, 1, 500, 0.5, 1.5, 2.0, 0.3, 0.1};
constexpr double FLOOD_DRAIN = 1.0;        // seconds watched after the last key, at least
constexpr std::size_t CAUGHT_UP_TICKS = 3; // ticks seen after the last key, at least
constexpr double FLOOD_LIMIT = 30.0;       // seconds watched after the last key, at most

void sleep_for(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double seconds_since(clock_type::time_point t)
{
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

// CPU time of every thread of `pid` so far (Mesa rasterises on threads of
// its own), in seconds, from the scheduler's nanosecond counters.
double cpu_seconds(pid_t pid)
{
    double total = 0;
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns) {
            total += static_cast<double>(ns) * 1e-9;
        }
    }
    return total;
}

// The screen where both programs put their main window.
class FrameArea {
  public:
    explicit FrameArea(XConnection& x) : x(x) {}

    bool grab()
    {
        image = x.capture(DefaultRootWindow(x.display()), {0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1});
        return !image.pixels.empty();
    }

    bool shows_yellow() { return grab() && count_colour(image, YELLOW) > 0; }

    std::size_t picture_hash()
    {
        if (!grab()) {
            return 0;
        }
        return std::hash<std::string_view>{}(std::string_view(
            reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size() * sizeof(Rgb)));
    }

    // True when the picture stays the same over a few timer ticks.
    bool still()
    {
        const std::size_t before = picture_hash();
        sleep_for(0.35);
        return picture_hash() == before;
    }

  private:
    XConnection& x;
    Image image;
};

struct Figures {
    double startup_ms = NAN;
    double cpu_animating = NAN; // fraction of one core
    double cpu_stopped = NAN;
    double period_ms = NAN;
    double flood_gap_ms = NAN; // longest time between two ticks during a typing flood
    double hwm_mib = NAN;
    double hwm_before_flood_mib = NAN; // the same, read before the typing flood and the stop
};

enum class Program { DEMO, FLOOR };

// One program as a round runs it: which kind, its arguments, its panel's
// title (empty: it has none) and GLUI_SCALE for the demo.
struct Subject {
    Program program;
    std::string name;
    std::vector<std::string> args;
    std::string panel_title;
    const char* glui_scale;
};

// The panel's controls as its picture shows them, with the pointer elsewhere
// (hovering changes a control's colours).
std::optional<PanelControls> panel_controls(XConnection& x, Window panel)
{
    x.move_pointer(panel, -10, -10);
    std::optional<PanelControls> controls;
    wait_until([&] { return (controls = find_controls(x.capture(panel))).has_value(); }, 5s);
    return controls;
}

// A typing flood at the panel: `pairs` times a digit and a BackSpace, every
// key event sent as soon as XTest takes it (from a thread with its own
// connection), while the main window's picture is watched. At speed 5 every
// tick moves the teapot, so the longest time without a change of the picture
// is the longest time between two ticks. The demo's keys go to its Speed
// field, whose edit is abandoned with Esc afterwards, so the speed stays as
// it was; the two-window floor's go to its panel window, which has no use
// for them but reads them all from X, as any GLUT panel would.
double flood_gap_ms(XConnection& x, FrameArea& screen, const Subject& s, int pairs)
{
    const auto panel = x.find_window(s.panel_title);
    if (!panel) {
        std::cerr << "the window \"" << s.panel_title << "\" was not found\n";
        return NAN;
    }
    x.focus(*panel);
    if (s.program == Program::DEMO) {
        const auto controls = panel_controls(x, *panel);
        if (!controls) {
            std::cerr << "the panel's Speed field was not found\n";
            return NAN;
        }
        x.click(*panel, centre_x(controls->speed_field), centre_y(controls->speed_field));
    }
    sleep_for(0.2);
    std::atomic<bool> sent{false};
    double send_seconds = 0;
    std::thread flood([&] {
        XConnection typist;
        const auto start = clock_type::now();
        for (int i = 0; i < pairs; ++i) {
            typist.tap(XK_1);
            typist.tap(XK_BackSpace);
        }
        XSync(typist.display(), False);
        send_seconds = seconds_since(start);
        sent = true;
    });
    std::vector<clock_type::time_point> changes{clock_type::now()};
    std::size_t last = screen.picture_hash();
    // Watched until FLOOD_DRAIN after the last key and a few ticks after
    // that (a program that fell behind has caught up), or FLOOD_LIMIT.
    std::optional<clock_type::time_point> sent_at;
    std::size_t ticks_by_then = 0;
    for (;;) {
        const std::size_t h = screen.picture_hash();
        const auto now = clock_type::now();
        if (h != last) {
            changes.push_back(now);
            last = h;
        }
        if (sent && !sent_at) {
            sent_at = now;
            ticks_by_then = changes.size();
        }
        if (sent_at) {
            const double after = std::chrono::duration<double>(now - *sent_at).count();
            const bool caught_up = changes.size() >= ticks_by_then + CAUGHT_UP_TICKS;
            if ((after >= FLOOD_DRAIN && caught_up) || after >= FLOOD_LIMIT) {
                break;
            }
        }
        std::this_thread::sleep_for(1ms);
    }
    flood.join();
    changes.push_back(clock_type::now());
    double worst = 0;
    for (std::size_t i = 1; i < changes.size(); ++i) {
        worst =
            std::max(worst, std::chrono::duration<double, std::milli>(changes[i] - changes[i - 1]).count());
    }
    std::cerr << "  typing flood: " << 4 * pairs << " key events sent in " << send_seconds << " s, "
              << changes.size() - 2 << " ticks seen, longest gap " << worst << " ms\n";
    if (s.program == Program::DEMO) {
        x.tap(XK_Escape);
    }
    return worst;
}

// Stops the animation the way a user of each would: the demo's Start / Stop
// button, the floor's SIGUSR1.
bool stop_animation(Program which, ChildProcess& child, XConnection& x, FrameArea& screen)
{
    if (which == Program::FLOOR) {
        kill(child.pid(), SIGUSR1);
        sleep_for(0.2);
        return screen.still();
    }
    const auto panel = x.find_window("GLUI test");
    if (!panel) {
        return false;
    }
    const auto controls = panel_controls(x, *panel);
    if (!controls) {
        std::cerr << "the panel's Start / Stop button was not found\n";
        return false;
    }
    x.click(*panel, centre_x(controls->start_stop), centre_y(controls->start_stop));
    // The click waits in the panel's queue behind whatever input is still
    // being worked through (the typing flood's last keys), so stillness may
    // come late.
    return wait_until([&] { return screen.still(); }, 10s);
}

// True once `panel` is mapped and shows more than one colour: drawn.
bool panel_drawn(XConnection& x, const std::string& title, std::optional<Window>& panel)
{
    if (!panel) {
        panel = x.find_window(title);
    }
    const Image picture = panel ? x.capture(*panel) : Image{};
    return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                       [&](const Rgb& p) { return !(p == picture.pixels.front()); });
}

// The subject started on a screen cleared of the run before, once every
// window of it has drawn (the main window's first frame, and its panel's),
// with the time that took; nothing, after a line on stderr, when that never
// comes.
std::unique_ptr<ChildProcess> start_drawn(const std::string& path, const Subject& s, FrameArea& screen,
                                          XConnection& x, double* startup_ms)
{
    if (!wait_until([&] { return !screen.shows_yellow(); }, 10s)) {
        std::cerr << "the screen never cleared between runs\n";
        return nullptr;
    }
    // Every start finds the pointer in the screen's far corner, clear of
    // both windows. Left where the demo's clicks leave it, over the panel's
    // place, it has the floor's panel window drawn about 5 ms sooner and
    // the demo's no sooner: that moved the start-up ratio by 0.07.
    Display* dpy = x.display();
    XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, DisplayWidth(dpy, DefaultScreen(dpy)) - 1,
                 DisplayHeight(dpy, DefaultScreen(dpy)) - 1);
    XSync(dpy, False);
    if (s.glui_scale != nullptr) {
        setenv("GLUI_SCALE", s.glui_scale, 1);
    }
    const auto exec_time = clock_type::now();
    auto child = std::make_unique<ChildProcess>(path, s.args);
    unsetenv("GLUI_SCALE");
    bool main_drawn = false;
    std::optional<Window> panel;
    const bool drawn = wait_until(
        [&] {
            if (!child->running()) {
                return true;
            }
            main_drawn = main_drawn || screen.shows_yellow();
            return main_drawn && (s.panel_title.empty() || panel_drawn(x, s.panel_title, panel));
        },
        30s);
    if (!drawn || !child->running()) {
        std::cerr << s.name << (main_drawn ? " never drew its panel" : " never drew its first frame") << "\n";
        return nullptr;
    }
    *startup_ms = seconds_since(exec_time) * 1000;
    return child;
}

std::optional<Figures> measure(const Subject& s, const std::string& path, const Durations& d, XConnection& x)
{
    const Program which = s.program;
    FrameArea screen(x);
    Figures f;
    const std::unique_ptr<ChildProcess> started = start_drawn(path, s, screen, x, &f.startup_ms);
    if (!started) {
        return std::nullopt;
    }
    ChildProcess& child = *started;
    sleep_for(d.warm_up);

    double cpu0 = cpu_seconds(child.pid());
    auto wall0 = clock_type::now();
    sleep_for(d.cpu);
    f.cpu_animating = (cpu_seconds(child.pid()) - cpu0) / seconds_since(wall0);

    // Every tick moves the teapot, so each change of the picture is a tick.
    std::vector<clock_type::time_point> changes;
    std::size_t last = screen.picture_hash();
    const auto watch_end = clock_type::now() + std::chrono::duration<double>(d.period);
    while (clock_type::now() < watch_end) {
        const std::size_t h = screen.picture_hash();
        if (h != last) {
            changes.push_back(clock_type::now());
            last = h;
        }
        std::this_thread::sleep_for(1ms);
    }
    if (changes.size() >= 2) {
        f.period_ms = std::chrono::duration<double, std::milli>(changes.back() - changes.front()).count() /
                      static_cast<double>(changes.size() - 1);
    }

    // The typing flood goes to every program with a panel window; the stop
    // is each program's own.
    f.hwm_before_flood_mib = static_cast<double>(status_kib(child.pid(), "VmHWM")) / 1024;
    if (!s.panel_title.empty()) {
        f.flood_gap_ms = flood_gap_ms(x, screen, s, d.flood_pairs);
    }

    if (stop_animation(which, child, x, screen)) {
        sleep_for(d.settle);
        cpu0 = cpu_seconds(child.pid());
        wall0 = clock_type::now();
        sleep_for(d.cpu);
        f.cpu_stopped = (cpu_seconds(child.pid()) - cpu0) / seconds_since(wall0);
    }
    f.hwm_mib = static_cast<double>(status_kib(child.pid(), "VmHWM")) / 1024;
    if (!child.running()) {
        std::cerr << path << " ended during the measurement\n";
        return std::nullopt;
    }
    return f;
}

// Start-up and memory alone, for the rounds at another scale: the program
// is started, every window of it waited for, and its peak memory read once
// the animation has run a while.
std::optional<Figures> measure_start(const Subject& s, const std::string& path, const Durations& d,
                                     XConnection& x)
{
    FrameArea screen(x);
    Figures f;
    const std::unique_ptr<ChildProcess> started = start_drawn(path, s, screen, x, &f.startup_ms);
    if (!started) {
        return std::nullopt;
    }
    ChildProcess& child = *started;
    sleep_for(d.warm_up + d.settle);
    f.hwm_mib = static_cast<double>(status_kib(child.pid(), "VmHWM")) / 1024;
    if (!child.running()) {
        std::cerr << path << " ended during the measurement\n";
        return std::nullopt;
    }
    return f;
}

// Start-up alone: the program is ended as soon as every window of it has
// drawn.
std::optional<double> measure_startup(const Subject& s, const std::string& path, XConnection& x)
{
    FrameArea screen(x);
    double startup_ms = NAN;
    if (!start_drawn(path, s, screen, x, &startup_ms)) {
        return std::nullopt;
    }
    return startup_ms;
}

double median(std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double a) { return std::isnan(a); }), v.end());
    if (v.empty()) {
        return NAN;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Median real time per frame in microseconds, by benchmark name, from the
// display benchmark's CSV output.
std::map<std::string, double> frame_costs(const std::string& path, const Durations& d)
{
    std::ostringstream command;
    command << path << " --benchmark_format=csv --benchmark_repetitions=" << std::max(3, d.rounds)
            << " --benchmark_report_aggregates_only=true --benchmark_min_time=" << d.min_time
            << " 2>/dev/null";
    std::map<std::string, double> costs;
    FILE* out = popen(command.str().c_str(), "r");
    if (out == nullptr) {
        return costs;
    }
    char line[1024];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        // "demo_display_median",3,56.7,55.1,us,...
        std::string row(line);
        const auto name_end = row.find("_median\"");
        if (row.empty() || row[0] != '"' || name_end == std::string::npos) {
            continue;
        }
        std::istringstream fields(row.substr(name_end + 9));
        std::string iterations;
        std::string real_time;
        std::getline(fields, iterations, ',');
        std::getline(fields, real_time, ',');
        costs[row.substr(1, name_end - 1)] = std::stod(real_time);
    }
    pclose(out);
    return costs;
}

std::string number(double v, int decimals)
{
    if (std::isnan(v)) {
        return "n/a";
    }
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << v;
    return s.str();
}

struct Row {
    std::string figure;
    double demo;
    double floor;
    int decimals;
    std::string goal;
    std::function<bool(double demo, double floor)> met; // empty: no goal
    double ratio = NAN; // paired: the median of each round's demo / floor; NAN: demo / floor
};

// Prints the table; true when every goal is met.
bool print_table(const std::vector<Row>& rows, const std::string& floor_name, bool judged)
{
    std::cout << "| figure | demo | " << floor_name << " | demo / floor | goal | met |\n";
    std::cout << "|---|---:|---:|---:|---|---|\n";
    bool all_met = true;
    for (const Row& r : rows) {
        const double ratio = std::isnan(r.ratio) ? r.demo / r.floor : r.ratio;
        std::string met = "-";
        if (judged && r.met) {
            // A ratio goal is judged on the paired ratio, floor 1 to it.
            const bool ok =
                !std::isnan(r.demo) && (std::isnan(r.ratio) ? r.met(r.demo, r.floor) : r.met(ratio, 1));
            met = ok ? "yes" : "NO";
            all_met = all_met && ok;
        }
        std::cout << "| " << r.figure << " | " << number(r.demo, r.decimals) << " | "
                  << number(r.floor, r.decimals) << " | " << number(ratio, 2) << " | " << r.goal << " | "
                  << met << " |\n";
    }
    return all_met;
}

} // namespace

int main(int argc, char** argv)
{
    std::string demo_path;
    std::string floor_path;
    std::string display_bench_path;
    Durations d = FULL;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quick") {
            d = QUICK;
            quick = true;
        } else if (a == "--demo" && i + 1 < argc) {
            demo_path = argv[++i];
        } else if (a == "--floor" && i + 1 < argc) {
            floor_path = argv[++i];
        } else if (a == "--display-bench" && i + 1 < argc) {
            display_bench_path = argv[++i];
        } else if (a == "--rounds" && i + 1 < argc) {
            d.rounds = std::stoi(argv[++i]);
        } else {
            std::cerr << "usage: " << argv[0]
                      << " --demo PATH --floor PATH --display-bench PATH [--quick] [--rounds N]\n";
            return 2;
        }
    }
    if (demo_path.empty() || floor_path.empty() || display_bench_path.empty()) {
        std::cerr << "--demo, --floor and --display-bench are all needed\n";
        return 2;
    }

    XInitThreads(); // the typing flood sends from a thread of its own
    use_private_display();
    XConnection x;
    // One unmeasured start of each first, so that neither pays for cold
    // caches (the binaries, Mesa's shader cache) in the figures.
    const std::pair<std::string, std::vector<std::string>> warm_ups[] = {{demo_path, {}},
                                                                         {floor_path, {"--panel", "1"}}};
    for (const auto& [path, args] : warm_ups) {
        FrameArea screen(x);
        wait_until([&] { return !screen.shows_yellow(); }, 10s);
        ChildProcess warm(path, args);
        wait_until([&] { return screen.shows_yellow(); }, 30s);
    }

    // The six runs of a round: the demo, the one-window floor and the
    // design's two-window floor, measured in full; then the same three for
    // start-up and memory only, the demo's panel and the floor's at scale 2.
    enum { DEMO, ONE_WINDOW, TWO_WINDOWS, DEMO_2, ONE_WINDOW_2, TWO_WINDOWS_2, RUNS };
    const Subject subjects[RUNS] = {
        {Program::DEMO, "the demo", {}, "GLUI test", nullptr},
        {Program::FLOOR, "the one-window floor", {}, "", nullptr},
        {Program::FLOOR, "the two-window floor", {"--panel", "1"}, "GLUT floor panel", nullptr},
        {Program::DEMO, "the demo at scale 2", {}, "GLUI test", "2"},
        {Program::FLOOR, "the one-window floor", {}, "", nullptr},
        {Program::FLOOR, "the two-window floor at scale 2", {"--panel", "2"}, "GLUT floor panel", nullptr},
    };
    std::vector<Figures> runs[RUNS];
    // Every start-up of the demo and of the two-window floor, at scale 1 and
    // at 2, in pairs measured back to back: the full runs' and the extra ones.
    struct StartupPairs {
        std::vector<double> demo_ms, floor_ms;
        std::vector<double> ratios() const
        {
            std::vector<double> r;
            r.reserve(demo_ms.size());
            for (std::size_t i = 0; i < demo_ms.size(); ++i) {
                r.push_back(demo_ms[i] / floor_ms[i]);
            }
            return r;
        }
    } startups[2];
    for (int round = 0; round < d.rounds; ++round) {
        // Alternate the order so that drift over the run hits all alike.
        for (int k = 0; k < RUNS; ++k) {
            const int which = round % 2 == 0 ? k : RUNS - 1 - k;
            const Subject& subject = subjects[which];
            const bool scaled = which >= DEMO_2;
            std::cerr << "round " << round + 1 << " of " << d.rounds << ": " << subject.name
                      << (scaled ? " (start-up and memory)" : "") << "\n";
            const std::string& path = subject.program == Program::DEMO ? demo_path : floor_path;
            const auto f = scaled ? measure_start(subject, path, d, x) : measure(subject, path, d, x);
            if (!f) {
                return 1;
            }
            runs[which].push_back(*f);
        }
        for (int scale = 0; scale < 2; ++scale) {
            const Subject& demo = subjects[scale == 0 ? DEMO : DEMO_2];
            const Subject& floor = subjects[scale == 0 ? TWO_WINDOWS : TWO_WINDOWS_2];
            std::cerr << "round " << round + 1 << " of " << d.rounds << ": start-ups alone, " << demo.name
                      << " and " << floor.name << ", " << d.startup_pairs << " pair(s)\n";
            for (int k = 0; k < d.startup_pairs; ++k) {
                // Who goes first alternates, as in the rounds.
                std::optional<double> demo_ms;
                std::optional<double> floor_ms;
                if (k % 2 == round % 2) {
                    demo_ms = measure_startup(demo, demo_path, x);
                    floor_ms = measure_startup(floor, floor_path, x);
                } else {
                    floor_ms = measure_startup(floor, floor_path, x);
                    demo_ms = measure_startup(demo, demo_path, x);
                }
                if (!demo_ms || !floor_ms) {
                    return 1;
                }
                startups[scale].demo_ms.push_back(*demo_ms);
                startups[scale].floor_ms.push_back(*floor_ms);
            }
        }
    }
    for (int scale = 0; scale < 2; ++scale) {
        const int demo = scale == 0 ? DEMO : DEMO_2;
        const int floor = scale == 0 ? TWO_WINDOWS : TWO_WINDOWS_2;
        for (std::size_t i = 0; i < runs[demo].size() && i < runs[floor].size(); ++i) {
            startups[scale].demo_ms.push_back(runs[demo][i].startup_ms);
            startups[scale].floor_ms.push_back(runs[floor][i].startup_ms);
        }
    }
    const auto costs = frame_costs(display_bench_path, d);
    if (costs.count("demo_display") == 0 || costs.count("floor_display") == 0) {
        std::cerr << "the display benchmark gave no figures\n";
        return 1;
    }

    auto med = [&](int which, auto field) { // field: a &Figures::member
        std::vector<double> v;
        for (const auto& f : runs[which]) {
            v.push_back(f.*field);
        }
        return median(v);
    };
    // The median over the rounds of demo / floor, each round's runs measured
    // back to back, so that the machine's drift cancels out.
    auto paired = [&](int demo, int floor, auto field) {
        std::vector<double> v;
        for (size_t i = 0; i < runs[demo].size() && i < runs[floor].size(); ++i) {
            v.push_back(runs[demo][i].*field / runs[floor][i].*field);
        }
        return median(v);
    };
    auto at_most = [](double limit) { return [limit](double a, double b) { return a <= limit * b; }; };
    // Against the design's floor: what a GLUT panel costs is the floor, and
    // the goals are judged there.
    const int floor = TWO_WINDOWS;
    const int floor_2 = TWO_WINDOWS_2;
    const std::vector<Row> rows = {
        {"start-up until both windows drew (ms)", median(startups[0].demo_ms), median(startups[0].floor_ms),
         1, "<= 1.05 x floor", at_most(1.05), median(startups[0].ratios())},
        {"CPU while animating (% of a core)", 100 * med(DEMO, &Figures::cpu_animating),
         100 * med(floor, &Figures::cpu_animating), 2, "<= 1.02 x floor", at_most(1.02),
         paired(DEMO, floor, &Figures::cpu_animating)},
        {"CPU when stopped (% of a core)", 100 * med(DEMO, &Figures::cpu_stopped),
         100 * med(floor, &Figures::cpu_stopped), 3, "<= 0.5", [](double a, double) { return a <= 0.5; }},
        {"peak resident memory, VmHWM (MiB)", med(DEMO, &Figures::hwm_mib), med(floor, &Figures::hwm_mib), 1,
         "<= 1.02 x floor", at_most(1.02), paired(DEMO, floor, &Figures::hwm_mib)},
        {"peak resident memory before the typing flood (MiB)",
         med(DEMO, &Figures::hwm_before_flood_mib),
         med(floor, &Figures::hwm_before_flood_mib),
         1,
         "",
         {},
         paired(DEMO, floor, &Figures::hwm_before_flood_mib)},
        {"start-up, panel at scale 2 (ms)", median(startups[1].demo_ms), median(startups[1].floor_ms), 1,
         "<= 1.10 x floor", at_most(1.10), median(startups[1].ratios())},
        {"peak resident memory, panel at scale 2 (MiB)", med(DEMO_2, &Figures::hwm_mib),
         med(floor_2, &Figures::hwm_mib), 1, "<= 1.04 x floor", at_most(1.04),
         paired(DEMO_2, floor_2, &Figures::hwm_mib)},
        {"one frame, display() + glFinish (us)",
         costs.at("demo_display"),
         costs.at("floor_display"),
         1,
         "",
         {}},
        {"timer period, mean (ms)", med(DEMO, &Figures::period_ms), med(floor, &Figures::period_ms), 2,
         "100 +/- 2", [](double a, double) { return std::fabs(a - 100) <= 2; }},
        // A tick at most one period late: two ticks at most 200 ms apart.
        {"longest tick gap, typing flood at the panel (ms)", med(DEMO, &Figures::flood_gap_ms),
         med(floor, &Figures::flood_gap_ms), 1, "<= 200 (within one tick)",
         [](double a, double) { return a <= 200; }},
    };
    // Against the main window alone: what the design (a panel in a GLUT
    // window of its own) costs, shown and not judged.
    const std::vector<Row> design_rows = {
        {"start-up (ms)",
         med(DEMO, &Figures::startup_ms),
         med(ONE_WINDOW, &Figures::startup_ms),
         1,
         "",
         {},
         paired(DEMO, ONE_WINDOW, &Figures::startup_ms)},
        {"CPU while animating (% of a core)",
         100 * med(DEMO, &Figures::cpu_animating),
         100 * med(ONE_WINDOW, &Figures::cpu_animating),
         2,
         "",
         {},
         paired(DEMO, ONE_WINDOW, &Figures::cpu_animating)},
        {"peak resident memory, VmHWM (MiB)",
         med(DEMO, &Figures::hwm_mib),
         med(ONE_WINDOW, &Figures::hwm_mib),
         1,
         "",
         {},
         paired(DEMO, ONE_WINDOW, &Figures::hwm_mib)},
        {"start-up, panel at scale 2 (ms)",
         med(DEMO_2, &Figures::startup_ms),
         med(ONE_WINDOW_2, &Figures::startup_ms),
         1,
         "",
         {},
         paired(DEMO_2, ONE_WINDOW_2, &Figures::startup_ms)},
        {"peak resident memory, panel at scale 2 (MiB)",
         med(DEMO_2, &Figures::hwm_mib),
         med(ONE_WINDOW_2, &Figures::hwm_mib),
         1,
         "",
         {},
         paired(DEMO_2, ONE_WINDOW_2, &Figures::hwm_mib)},
        {"the two-window floor's own start-up (ms)",
         med(TWO_WINDOWS, &Figures::startup_ms),
         med(ONE_WINDOW, &Figures::startup_ms),
         1,
         "",
         {},
         paired(TWO_WINDOWS, ONE_WINDOW, &Figures::startup_ms)},
        {"the two-window floor's own memory (MiB)",
         med(TWO_WINDOWS, &Figures::hwm_mib),
         med(ONE_WINDOW, &Figures::hwm_mib),
         1,
         "",
         {},
         paired(TWO_WINDOWS, ONE_WINDOW, &Figures::hwm_mib)},
    };
    std::cout << "\n"
              << d.rounds << " round(s), medians; demo / floor: the median of the rounds' ratios; " << d.cpu
              << " s per CPU figure, " << d.period
              << " s of timer per run; start-up: " << startups[0].demo_ms.size()
              << " pairs of starts at each scale\n\n"
              << "Against the design's floor (a main window and a GLUT panel window):\n\n";
    const bool judged = !quick;
    const bool met = print_table(rows, "two-window floor", judged);
    std::cout << "\nThe design's cost, against the one-window floor (not judged):\n\n";
    print_table(design_rows, "one-window floor", false);
    if (judged && !met) {
        std::cerr << "a goal was missed\n";
        return 1;
    }
    return 0;
}
