# The readers of the program's files on hostile input: deep nesting, many entries, many keys.
zentrio_add_bench(bench_readers
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_readers.cpp
  LIBS localizer engine os)
