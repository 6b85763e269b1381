# Dear ImGui from Debian's libimgui-dev, and the releases the panel library
# is known to work with: older than the first it supports stops the
# configure; newer than the newest checked is allowed with a warning.
set(DEMO_IMGUI_OLDEST 18600) # 1.86, Debian 12
set(DEMO_IMGUI_NEWEST 19222) # 1.92.2b, Debian testing; 1.90.1 (Debian 13) in between

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

find_file(DEMO_IMGUI_HEADER imgui.h PATHS ${IMGUI_INCLUDE_DIRS} NO_DEFAULT_PATH)
if(NOT DEMO_IMGUI_HEADER)
  message(FATAL_ERROR "Dear ImGui: imgui.h is not in ${IMGUI_INCLUDE_DIRS}")
endif()
file(STRINGS ${DEMO_IMGUI_HEADER} version_lines REGEX "^#define IMGUI_VERSION(_NUM)? ")
string(REGEX MATCH "IMGUI_VERSION_NUM +([0-9]+)" _ "${version_lines}")
set(imgui_version_num ${CMAKE_MATCH_1})
string(REGEX MATCH "IMGUI_VERSION +\"([^\"]+)\"" _ "${version_lines}")
set(imgui_version ${CMAKE_MATCH_1})
if(NOT imgui_version_num)
  message(FATAL_ERROR "Dear ImGui: no IMGUI_VERSION_NUM in ${DEMO_IMGUI_HEADER}")
endif()
if(imgui_version_num LESS DEMO_IMGUI_OLDEST)
  message(FATAL_ERROR "Dear ImGui ${imgui_version} found (${DEMO_IMGUI_HEADER}); the panel library "
    "supports 1.86 to 1.92 (checked: 1.86, 1.90.1, 1.92.2b)")
elseif(imgui_version_num GREATER DEMO_IMGUI_NEWEST)
  message(WARNING "Dear ImGui ${imgui_version} is newer than the releases the panel library was checked "
    "with (1.86, 1.90.1, 1.92.2b); building it anyway")
endif()
message(STATUS "Dear ImGui ${imgui_version}")
