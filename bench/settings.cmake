# Loading and saving the settings document.
if(TARGET engine)
  zentrio_add_bench(bench_settings
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_settings_document.cpp
    LIBS engine)
endif()
