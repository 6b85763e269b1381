# The part of tests/support that the benchmark shares with the tests: the
# private display, waiting with a deadline, X input and capture, images, the
# program as a child process and in process, and finding the panel's
# controls. Included by tests/ and bench/, whichever is built first defines it.
include_guard(GLOBAL)
find_package(X11 REQUIRED)

set(shared_support_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(shared_support STATIC
  ${shared_support_dir}/display.cpp
  ${shared_support_dir}/wait.cpp
  ${shared_support_dir}/x11.cpp
  ${shared_support_dir}/process.cpp
  ${shared_support_dir}/program.cpp
  ${shared_support_dir}/image.cpp
  ${shared_support_dir}/panel_layout.cpp)
target_include_directories(shared_support PUBLIC ${shared_support_dir})
target_link_libraries(shared_support PUBLIC demo_core X11::X11 X11::Xtst PRIVATE demo_warnings)
