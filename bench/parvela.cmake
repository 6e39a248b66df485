# Parvela: the string and path utilities the localizer and the settings use on every run.
if(TARGET parvela_local)
  zentrio_add_bench(bench_parvela
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/parvela/bench_strings.cpp
    LIBS parvela_local)
endif()
