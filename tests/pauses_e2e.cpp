// The built program under a memory limit (ulimit -v), where a watchdog ends
// it should the GL driver get stuck, through pauses that are no stuck
// driver: the program stopped and continued (Ctrl+Z, fg), its X server
// stopped, another client holding the server grabbed, the wall clock
// stepped back. It lives on and the teapot goes on moving; a step of the
// clock does not even pause it.
#include "demo.h"
#include "display.h"
#include "shell.h"
#include "wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

// As a user's login may set it: a limit the program runs well within.
constexpr rlim_t LIMIT_KIB = 16000000;

// The test process's address space limited while this lives; the program
// and the server started meanwhile inherit the limit.
class AddressSpaceLimit {
  public:
    explicit AddressSpaceLimit(rlim_t kib)
    {
        getrlimit(RLIMIT_AS, &saved);
        struct rlimit limited = saved;
        limited.rlim_cur = kib * 1024;
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

  private:
    struct rlimit saved = {};
};

// An environment variable set while this lives, put back after.
class EnvironmentHas {
  public:
    EnvironmentHas(const char* name, const std::string& value) : name(name)
    {
        const char* before = std::getenv(name);
        if (before != nullptr) {
            saved = before;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentHas()
    {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    EnvironmentHas(const EnvironmentHas&) = delete;
    EnvironmentHas& operator=(const EnvironmentHas&) = delete;

  private:
    const char* name;
    std::optional<std::string> saved;
};

// What is preloaded already (the sanitizer build's GL driver) and `library`.
std::string preloaded_with(const std::string& library)
{
    const char* before = std::getenv("LD_PRELOAD");
    return before != nullptr && *before != '\0' ? std::string(before) + " " + library : library;
}

// The program's wall clock, through libfaketime, as an offset from the
// real one written to a file that it reads at every call; the monotonic
// clock left alone, as a real step leaves it.
class SteppableClock {
  public:
    SteppableClock()
        : file((scratch.path() / "offset").string()),
          preload("LD_PRELOAD", preloaded_with(DEMO_FAKETIME_LIBRARY)),
          offset_file("FAKETIME_TIMESTAMP_FILE", file), no_cache("FAKETIME_NO_CACHE", "1"),
          monotonic_real("FAKETIME_DONT_FAKE_MONOTONIC", "1")
    {
        set_offset("+0");
    }
    void set_offset(const std::string& offset) { std::ofstream(file) << offset << "\n"; }

  private:
    ScratchDir scratch;
    std::string file;
    EnvironmentHas preload;
    EnvironmentHas offset_file;
    EnvironmentHas no_cache;
    EnvironmentHas monotonic_real;
};

enum class Pause { program_stopped, server_stopped, server_grabbed, clock_stepped_back };

struct PauseCase {
    const char* name;
    Pause pause;
    std::chrono::seconds length; // longer than the watchdog's ten seconds
};

void PrintTo(const PauseCase& c, std::ostream* os)
{
    *os << c.name;
}

const PauseCase PAUSE_CASES[] = {{"ProgramStoppedAndContinued", Pause::program_stopped, 12s},
                                 {"ServerStopped", Pause::server_stopped, 15s},
                                 {"ServerGrabbedByAnotherClient", Pause::server_grabbed, 12s},
                                 {"WallClockSteppedBack", Pause::clock_stepped_back, 15s}};

} // namespace

class PauseUnderMemoryLimit : public testing::TestWithParam<PauseCase> {};

TEST_P(PauseUnderMemoryLimit, TheProgramLivesOnAndTheTeapotKeepsMoving)
{
    const PauseCase& c = GetParam();
    const std::string faketime = DEMO_FAKETIME_LIBRARY;
    ASSERT_EQ(faketime.find("NOTFOUND"), std::string::npos)
        << "libfaketime.so.1 was not found at configure time: install the test packages "
           "(scripts/install-deps test) and configure again";
    ExtraDisplay server; // its own, so that it can be stopped
    const DisplayIs on_it(server.name());
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves more address space than any limit: the
    // pauses are taken without one, and without the watchdog.
#else
    const AddressSpaceLimit limit(LIMIT_KIB);
#endif
    std::optional<SteppableClock> clock;
    if (c.pause == Pause::clock_stepped_back) {
        clock.emplace();
    }
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(demo.wait_for_panel());
    ASSERT_TRUE(demo.keeps_moving()) << "not moving before the pause";

    // The pause itself lasts its length; nothing is waited for in it.
    const auto begun = std::chrono::steady_clock::now();
    switch (c.pause) {
    case Pause::program_stopped:
        kill(demo.process.pid(), SIGSTOP);
        std::this_thread::sleep_for(c.length);
        kill(demo.process.pid(), SIGCONT);
        break;
    case Pause::server_stopped:
        kill(server.server_pid(), SIGSTOP);
        std::this_thread::sleep_for(c.length);
        kill(server.server_pid(), SIGCONT);
        break;
    case Pause::server_grabbed: {
        XConnection other;
        XGrabServer(other.display());
        XSync(other.display(), False);
        std::this_thread::sleep_for(c.length);
        XUngrabServer(other.display());
        XSync(other.display(), False);
        break;
    }
    case Pause::clock_stepped_back:
        // Timers on the wall clock stand still for a stretch as long as the
        // step, though not from the moment of it: under libfaketime a step
        // of 15 s stilled them from about 10 s after it. The teapot is
        // watched for as long as the step.
        clock->set_offset("-" + std::to_string(c.length.count()));
        while (std::chrono::steady_clock::now() < begun + c.length) {
            ASSERT_TRUE(demo.keeps_moving()) << "the teapot stood still after the wall clock stepped back";
        }
        break;
    }
    ASSERT_TRUE(demo.process.running()) << "ended by a pause of " << c.length.count() << " s";
    EXPECT_TRUE(demo.keeps_moving()) << "not moving after the pause";
    EXPECT_TRUE(demo.process.running());
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseUnderMemoryLimit, testing::ValuesIn(PAUSE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });
