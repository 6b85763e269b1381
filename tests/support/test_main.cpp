// The main() of every test executable: a private display first, so nothing
// in a test can reach another display.
#include "display.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as ctest's discovery does) needs no display.
    if (!testing::GTEST_FLAG(list_tests)) {
        use_private_display();
    }
    return RUN_ALL_TESTS();
}
