# Debian's hardening flags, as dpkg-buildflags gives them to the packages
# Debian builds: stack protector, fortified libc calls, format-string checks,
# relro and immediate binding (bindnow), with position-independent code.
# The build type keeps its own optimisation and debug flags; the source
# directory's path is mapped to "." so the program does not record it.
if(NOT DEMO_HARDENING)
  return()
endif()
find_program(DEMO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_${kind}_MAINT_STRIP=-g -O2"
      ${DEMO_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  if(kind STREQUAL LDFLAGS)
    add_link_options(${flags})
  else()
    add_compile_options(${flags})
  endif()
  message(STATUS "Hardening ${kind}: ${flags}")
endforeach()
