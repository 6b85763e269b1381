# Sourced by the scripts that build or run tests: the one place that sets how
# many jobs run at once. cmake --build and ctest read these variables, with a
# preset or without; a caller's own value (CI's two cores) wins over every core.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
