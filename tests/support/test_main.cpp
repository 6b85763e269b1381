// The main() of every test executable: a private display first, so nothing
// in a test can reach another display, and the tests' own fonts, so nothing
// a test measures depends on the machine's choice of sans-serif.
#include "display.h"
#include "test_fonts.h"
#include "x11.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as ctest's discovery does) needs no display.
    if (!testing::GTEST_FLAG(list_tests)) {
        use_private_display();
        const testing::AssertionResult fonts = use_test_fonts(DEFAULT_TEST_FAMILY);
        if (!fonts) {
            std::fprintf(stderr, "the tests' fonts: %s\n", fonts.message());
            return 1;
        }
    }
    const int result = RUN_ALL_TESTS();
    // After a test has read pixels back from a window, Mesa flushes that
    // window's front buffer when freeglut tears the windows down at exit, by
    // then into an X window already destroyed. The program never reads
    // pixels, so only the tests' teardown needs this.
    XSetErrorHandler(ignore_x_error);
    return result;
}
