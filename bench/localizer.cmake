# Translation: loading a large language file and translating a window with it.
zentrio_add_bench(bench_localizer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_localizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WidgetBenchMain.cpp
  LIBS localizer)
