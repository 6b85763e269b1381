# Installing the demo and packing it as a .deb: the program under bin/, its
# menu entry, icons and manual page under share/. The package's Depends come
# from dpkg-shlibdeps, so they name exactly the runtime libraries it links.
include(GNUInstallDirs)

install(TARGETS teapot-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/teapot-demo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# hicolor/NNxNN/apps/teapot-demo.png, the layout icon themes look in.
install(DIRECTORY data/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Debian ships manual pages compressed; -n keeps the time stamp out, so the
# same page gives the same bytes.
find_program(DEMO_GZIP gzip REQUIRED)
set(demo_man_page ${CMAKE_CURRENT_BINARY_DIR}/teapot-demo.6.gz)
add_custom_command(OUTPUT ${demo_man_page}
  COMMAND ${DEMO_GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/data/teapot-demo.6 > ${demo_man_page}
  DEPENDS data/teapot-demo.6
  COMMENT "Compressing the manual page")
add_custom_target(teapot-demo-man ALL DEPENDS ${demo_man_page})
install(FILES ${demo_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(DEMO_PACKAGE_CONTACT "Teapot demo maintainers <teapot-demo@localhost>"
  CACHE STRING "Maintainer named in the .deb")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME teapot-demo)
set(CPACK_PACKAGE_CONTACT ${DEMO_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION
  "A yellow wire-frame teapot slides back and forth beside white coordinate axes; the arrow and page keys orbit and zoom the camera, and a control panel starts and stops the motion, switches between 2D and 3D views and sets the speed.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The panel's Dear ImGui is linked in statically; every shared library the
# program loads is found by dpkg-shlibdeps and named by its runtime package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build" "/\\\\.git" "/out/")
include(CPack)
