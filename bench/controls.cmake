# Custom controls: the complex list's painting with few and with many rows.
zentrio_add_bench(bench_complex_list
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_complex_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WidgetBenchMain.cpp
  LIBS controls)
