# DEMO_TRACE: the program and the panel library log every function they enter
# (cmake/function_trace.cpp), for scripts/trace-road. System headers are left
# out, so the log holds the tree's own functions only.
option(DEMO_TRACE "Log every function of src/ and glui/ entered (scripts/trace-road)" OFF)
if(DEMO_TRACE)
  set(demo_trace_flags -finstrument-functions -finstrument-functions-exclude-file-list=/usr/include)
  foreach(target glui demo_core teapot-demo)
    target_compile_options(${target} PRIVATE ${demo_trace_flags})
  endforeach()
  add_library(function_trace OBJECT ${CMAKE_CURRENT_LIST_DIR}/function_trace.cpp)
  target_link_libraries(function_trace PRIVATE demo_warnings)
  target_link_libraries(teapot-demo PRIVATE function_trace ${CMAKE_DL_LIBS})
endif()
