# The icon's PNGs, rendered at build time by rsvg-convert from the SVGs in
# data/icons, and the windows' _NET_WM_ICON made from them by
# tools/icon_header.cpp.
find_program(DEMO_RSVG_CONVERT rsvg-convert REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

set(DEMO_ICON_SIZES 16 22 24 32 48 64 128 256) # the hicolor theme's usual sizes
set(demo_small_icon_sizes 16 22 24)
# What a window manager picks from: a title bar's, a task bar's, a switcher's.
set(demo_window_icon_sizes 16 24 32 48 64 128)
set(DEMO_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)

set(demo_icon_pngs)
set(demo_window_icon_pngs)
foreach(size ${DEMO_ICON_SIZES})
  if(size IN_LIST demo_small_icon_sizes)
    set(svg ${PROJECT_SOURCE_DIR}/data/icons/teapot-demo-small.svg)
  else()
    set(svg ${PROJECT_SOURCE_DIR}/data/icons/teapot-demo.svg)
  endif()
  set(dir ${DEMO_ICON_DIR}/${size}x${size}/apps)
  add_custom_command(OUTPUT ${dir}/teapot-demo.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${DEMO_RSVG_CONVERT} --width=${size} --height=${size} --output=${dir}/teapot-demo.png ${svg}
    DEPENDS ${svg}
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND demo_icon_pngs ${dir}/teapot-demo.png)
  if(size IN_LIST demo_window_icon_sizes)
    list(APPEND demo_window_icon_pngs ${dir}/teapot-demo.png)
  endif()
endforeach()
add_custom_target(teapot-demo-icons ALL DEPENDS ${demo_icon_pngs})

add_executable(icon_header tools/icon_header.cpp)
target_link_libraries(icon_header PRIVATE PkgConfig::STB demo_warnings)
set(DEMO_WINDOW_ICON_HEADER ${DEMO_GENERATED_DIR}/window_icon.h)
add_custom_command(OUTPUT ${DEMO_WINDOW_ICON_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DEMO_GENERATED_DIR}
  COMMAND icon_header ${DEMO_WINDOW_ICON_HEADER} ${demo_window_icon_pngs}
  DEPENDS icon_header ${demo_window_icon_pngs}
  COMMENT "Making the windows' icon from the PNGs")
