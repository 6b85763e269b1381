// fontconfig's start-up (its XML configuration and its caches, 8 to 10 ms on
// Debian testing) overlapped with glutInit and the main window's GL context,
// which wait on the X server and the driver rather than on this core.
#include "platform/font_configuration.h"

#include "platform/process_setup.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>

#include <cstdlib>

namespace {

pthread_t reader;
bool reading = false;

// Left out of the trace build's log, which follows the main thread alone.
__attribute__((no_instrument_function)) void* read_configuration(void* /*unused*/)
{
    // A failure leaves no configuration current; the panel's own search
    // then tries again and falls back as it would have.
    FcInit();
    return nullptr;
}

} // namespace

void start_reading_font_configuration()
{
    if (reading || memory_limit_kib() != 0) {
        return;
    }
    static bool waited_at_exit = false;
    reading = pthread_create(&reader, nullptr, read_configuration, nullptr) == 0;
    if (reading && !waited_at_exit) {
        waited_at_exit = true;
        // fontconfig's memory and files are not to be torn down by exit()
        // under a thread still reading them: a start-up that ends early
        // (-display naming no server) waits for it.
        std::atexit(finish_reading_font_configuration);
    }
}

void finish_reading_font_configuration()
{
    if (reading) {
        pthread_join(reader, nullptr);
        reading = false;
    }
}
