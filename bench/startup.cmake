# From process start to the main window shown: the program against a minimal Qt Widgets one.
add_executable(bench_minimal_window bench_minimal_window.cpp)
target_link_libraries(bench_minimal_window PRIVATE Qt6::Widgets)
find_library(XCB_LIBRARY xcb)
if(XCB_LIBRARY)
  zentrio_add_bench(bench_startup SOURCES bench_startup.cpp LIBS ${XCB_LIBRARY})
  target_compile_definitions(bench_startup PRIVATE
    ZENTRIO_PATH="$<TARGET_FILE:Zentrio>"
    MINIMAL_WINDOW_PATH="$<TARGET_FILE:bench_minimal_window>")
  add_dependencies(bench_startup Zentrio bench_minimal_window)
endif()
