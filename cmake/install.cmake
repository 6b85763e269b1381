# Installing the demo and packing it as a .deb: the program under bin/, its
# menu entry, AppStream metainfo, icons and manual page under share/, its
# licence and changelog under share/doc/. The package's Depends come from
# dpkg-shlibdeps, so they name exactly the runtime libraries it links.
include(GNUInstallDirs)
# Every rule below installs the component "program", and cpack installs
# that component alone: its list of what it wrote then goes to
# install_manifest_program.txt, and install_manifest.txt stays the list of
# `cmake --install`, which the README uninstalls by.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)

set(DEMO_PACKAGE_CONTACT "The teapot-demo developers <teapot-demo@example.invalid>"
  CACHE STRING "Maintainer named in the .deb and its changelog: set a real name and address to publish it")
set(DEMO_HOMEPAGE ""
  CACHE STRING "Home page the AppStream metainfo names: none until set, as appstreamcli checks that it answers (AppStream 1.0 warns while there is none)")
set(DEMO_DEB_RELEASE 1 CACHE STRING "Debian revision of the package, the -N after the version")
set(DEMO_DEB_VERSION ${PROJECT_VERSION}-${DEMO_DEB_RELEASE})

# Every date the package carries is the time of the commit being built
# (SOURCE_DATE_EPOCH when set, as Debian's builders set it), so two builds of
# one commit give the same bytes. Without git, the build file's own time.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(DEMO_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE DEMO_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
    # A new commit means new dates: configure again when HEAD moves. The
    # branch's ref may live in another directory (a worktree's common one).
    execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git_ref OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    foreach(name HEAD logs/HEAD ${git_ref})
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE watched OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(watched AND EXISTS "${watched}" AND NOT IS_DIRECTORY "${watched}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${watched})
      endif()
    endforeach()
  endif()
  if(NOT DEMO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt DEMO_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()
# string(TIMESTAMP) reads the time from SOURCE_DATE_EPOCH when it is set.
set(ENV{SOURCE_DATE_EPOCH} ${DEMO_SOURCE_DATE_EPOCH})
# The manual page's date in the one form both mandoc and groff read.
string(TIMESTAMP DEMO_COMMIT_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP DEMO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# The copyright file's licence paragraph is LICENSE's terms, indented as
# Debian's format wants, an empty line written " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(DEMO_LICENSE_TEXT "")
set(in_terms OFF)
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Permission is hereby granted")
    set(in_terms ON)
  endif()
  if(in_terms)
    if(line STREQUAL "")
      string(APPEND DEMO_LICENSE_TEXT " .\n")
    else()
      string(APPEND DEMO_LICENSE_TEXT " ${line}\n")
    endif()
  endif()
endforeach()
string(STRIP "${DEMO_LICENSE_TEXT}" DEMO_LICENSE_TEXT)
set(DEMO_LICENSE_TEXT " ${DEMO_LICENSE_TEXT}")

# AppStream 1.0 names the developer in <developer>; 0.16 (Debian 12) knows
# only <developer_name> and reports the other as unknown. The metainfo takes
# the form the build machine's appstreamcli reads, 1.0's when it has none.
# The id is reverse DNS, the developer's id its domain part.
set(DEMO_APPSTREAM_ID org.example.teapot_demo)
string(REGEX REPLACE "\\.[^.]*$" "" demo_developer_id ${DEMO_APPSTREAM_ID})
string(REGEX REPLACE "^[0-9, -]+ " "" DEMO_DEVELOPER "${DEMO_COPYRIGHT}")
find_program(demo_appstreamcli appstreamcli NO_CACHE)
set(demo_appstream_version 1.0)
if(demo_appstreamcli)
  execute_process(COMMAND ${demo_appstreamcli} --version OUTPUT_VARIABLE out ERROR_QUIET)
  if(out MATCHES "version: ([0-9.]+)")
    set(demo_appstream_version ${CMAKE_MATCH_1})
  endif()
endif()
if(demo_appstream_version VERSION_LESS 1.0)
  set(DEMO_METAINFO_DEVELOPER "<developer_name>${DEMO_DEVELOPER}</developer_name>")
else()
  set(DEMO_METAINFO_DEVELOPER "<developer id=\"${demo_developer_id}\">\n    <name>${DEMO_DEVELOPER}</name>\n  </developer>")
endif()

# The home page's element, only when there is one to name; an address
# under .invalid (as older build trees keep cached) never answers.
set(DEMO_METAINFO_HOMEPAGE "")
if(DEMO_HOMEPAGE AND NOT DEMO_HOMEPAGE MATCHES "\\.invalid(/|:|$)")
  set(DEMO_METAINFO_HOMEPAGE "\n  <url type=\"homepage\">${DEMO_HOMEPAGE}</url>")
endif()

set(demo_doc ${CMAKE_CURRENT_BINARY_DIR}/doc)
configure_file(data/teapot-demo.6 ${demo_doc}/teapot-demo.6.in @ONLY)
configure_file(data/debian/copyright.in ${demo_doc}/copyright @ONLY)
configure_file(data/debian/changelog.in ${demo_doc}/changelog.Debian @ONLY)
configure_file(data/teapot-demo.metainfo.xml.in ${demo_doc}/${DEMO_APPSTREAM_ID}.metainfo.xml @ONLY)
# The manual page's lists of keys, controls and options, from data/usage.txt.
add_custom_command(OUTPUT ${demo_doc}/teapot-demo.6
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${DEMO_AWK} -v format=man -f ${DEMO_USAGE_SCRIPT} ${DEMO_USAGE_TABLE}
    ${demo_doc}/teapot-demo.6.in > ${demo_doc}/teapot-demo.6.new
  COMMAND ${CMAKE_COMMAND} -E rename ${demo_doc}/teapot-demo.6.new ${demo_doc}/teapot-demo.6
  DEPENDS ${demo_doc}/teapot-demo.6.in ${DEMO_USAGE_TABLE} ${DEMO_USAGE_SCRIPT}
  COMMENT "Putting the lists of data/usage.txt into the manual page")

# CMake writes install_manifest.txt, which the README uninstalls by, only
# once an install has ended well: one that failed or was stopped halfway
# would leave files that no list names. So the install's first step writes
# that list ahead, every file it is about to write (under the prefix,
# without DESTDIR, as CMake writes them), and a complete install ends with
# CMake writing it again, the files it did write. cpack's component install
# writes install_manifest_program.txt, both times.
#
# The same first step makes the directories the install needs that are not
# there yet and lists them, deepest first, in install_directories.txt, so
# the README's uninstall can take them away too and leave the prefix as it
# was: a directory that was there before (share/applications, say) is not
# on it. Those an earlier install made stay on it while that install's
# files are still in place, since this install then finds them there.
set(demo_install_plan ${CMAKE_CURRENT_BINARY_DIR}/install-plan.cmake)
install(CODE "include(\"${demo_install_plan}\")")
# install(FILES) that also adds each file to the list written ahead.
function(demo_install_files dir)
  install(FILES ${ARGN} DESTINATION ${dir})
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    set_property(DIRECTORY APPEND PROPERTY demo_planned_files ${dir}/${name})
  endforeach()
endfunction()

install(TARGETS teapot-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set_property(DIRECTORY APPEND PROPERTY demo_planned_files ${CMAKE_INSTALL_BINDIR}/teapot-demo)
demo_install_files(${CMAKE_INSTALL_DATADIR}/applications data/teapot-demo.desktop)
demo_install_files(${CMAKE_INSTALL_DATADIR}/metainfo ${demo_doc}/${DEMO_APPSTREAM_ID}.metainfo.xml)
# hicolor/NNxNN/apps/teapot-demo.png and hicolor/scalable/apps/teapot-demo.svg,
# the layout icon themes look in.
foreach(size ${DEMO_ICON_SIZES})
  demo_install_files(${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    ${DEMO_ICON_DIR}/${size}x${size}/apps/teapot-demo.png)
endforeach()
demo_install_files(${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps data/icons/teapot-demo.svg)

# Debian ships manual pages and changelogs compressed; -n keeps the time
# stamp out, so the same text gives the same bytes.
find_program(DEMO_GZIP gzip REQUIRED)
set(demo_gzipped)
foreach(name teapot-demo.6 changelog.Debian)
  add_custom_command(OUTPUT ${demo_doc}/${name}.gz
    COMMAND ${DEMO_GZIP} -9 -n -c ${demo_doc}/${name} > ${demo_doc}/${name}.gz
    DEPENDS ${demo_doc}/${name}
    COMMENT "Compressing ${name}")
  list(APPEND demo_gzipped ${demo_doc}/${name}.gz)
endforeach()
add_custom_target(teapot-demo-doc ALL DEPENDS ${demo_gzipped})
demo_install_files(${CMAKE_INSTALL_MANDIR}/man6 ${demo_doc}/teapot-demo.6.gz)
demo_install_files(${CMAKE_INSTALL_DATADIR}/doc/teapot-demo ${demo_doc}/copyright ${demo_doc}/changelog.Debian.gz)

get_property(demo_planned_files DIRECTORY PROPERTY demo_planned_files)
file(WRITE ${demo_install_plan} "# Written by cmake/install.cmake: the install's lists of what it will write.
set(planned \"${demo_planned_files}\")
set(component \"\")
if(CMAKE_INSTALL_COMPONENT)
  set(component _\${CMAKE_INSTALL_COMPONENT})
endif()
set(manifest \"${CMAKE_BINARY_DIR}/install_manifest\${component}.txt\")
set(directories \"${CMAKE_BINARY_DIR}/install_directories\${component}.txt\")
# The directories an earlier install made, while a file it wrote is still there.
set(made \"\")
if(EXISTS \"\${manifest}\" AND EXISTS \"\${directories}\")
  file(STRINGS \"\${manifest}\" earlier_files)
  foreach(path IN LISTS earlier_files)
    if(EXISTS \"\$ENV{DESTDIR}\${path}\")
      file(STRINGS \"\${directories}\" made)
      break()
    endif()
  endforeach()
endif()
set(lines \"\")
foreach(path IN LISTS planned)
  if(NOT IS_ABSOLUTE \"\${path}\")
    set(path \"\${CMAKE_INSTALL_PREFIX}/\${path}\")
  endif()
  string(APPEND lines \"\${path}\\n\")
  cmake_path(NORMAL_PATH path OUTPUT_VARIABLE dir)
  cmake_path(GET dir PARENT_PATH dir)
  set(missing \"\")
  while(NOT EXISTS \"\$ENV{DESTDIR}\${dir}\")
    list(APPEND missing \"\${dir}\")
    cmake_path(GET dir PARENT_PATH dir)
  endwhile()
  # Made here and now, so every directory listed is there for the
  # uninstall, however far the install gets; under a file none can be made,
  # and the install fails there.
  if(missing AND IS_DIRECTORY \"\$ENV{DESTDIR}\${dir}\")
    foreach(dir IN LISTS missing)
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${dir}\")
    endforeach()
    list(APPEND made \${missing})
  endif()
endforeach()
file(WRITE \"\${manifest}\" \"\${lines}\")
# Deepest first: a directory sorts after every directory it is inside.
list(REMOVE_DUPLICATES made)
list(SORT made ORDER DESCENDING)
list(JOIN made \"\\n\" made)
if(made)
  string(APPEND made \"\\n\")
endif()
file(WRITE \"\${directories}\" \"\${made}\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};program;/")
set(CPACK_PACKAGE_NAME teapot-demo)
set(CPACK_PACKAGE_CONTACT ${DEMO_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wire-frame teapot OpenGL demo with a control panel")
# Debian wants the description's lines under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "A yellow wire-frame teapot slides back and forth beside white coordinate
axes; the arrow and page keys orbit and zoom the camera, and a control
panel starts and stops the motion, switches between 2D and 3D views and
sets the speed. Built on GLUT and OpenGL; Mesa's software renderer is
enough.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${DEMO_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The panel's Dear ImGui is linked in statically; every shared library the
# program loads is found by dpkg-shlibdeps and named by its runtime package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack stamps the archives with SOURCE_DATE_EPOCH from its own environment:
# the configured time goes there when cpack runs, unless the caller set one.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack-project.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
  "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} ${DEMO_SOURCE_DATE_EPOCH})\nendif()\n")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build" "/\\\\.git" "/out/")
include(CPack)
