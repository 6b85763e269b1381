# The one table of keys, controls and options (data/usage.txt), made into the
# header of --help's lists for the program; install.cmake makes the manual
# page's lists from it with the same script, cmake/usage.awk.
find_program(DEMO_AWK NAMES mawk gawk awk REQUIRED)
set(DEMO_USAGE_TABLE ${PROJECT_SOURCE_DIR}/data/usage.txt)
set(DEMO_USAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/usage.awk)
set(DEMO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(DEMO_USAGE_HEADER ${DEMO_GENERATED_DIR}/usage_text.h)
add_custom_command(OUTPUT ${DEMO_USAGE_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DEMO_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${DEMO_AWK} -v format=help -f ${DEMO_USAGE_SCRIPT} ${DEMO_USAGE_TABLE}
    > ${DEMO_USAGE_HEADER}.new
  COMMAND ${CMAKE_COMMAND} -E rename ${DEMO_USAGE_HEADER}.new ${DEMO_USAGE_HEADER}
  DEPENDS ${DEMO_USAGE_TABLE} ${DEMO_USAGE_SCRIPT}
  COMMENT "Making --help's lists from data/usage.txt")
