# The engine's benchmarks (run by hand; see the figures in the engine's notes).
zentrio_add_bench(bench_engine_isactive
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_isactive.cpp
  LIBS engine)

# Needs root: it creates a network namespace of its own and runs itself inside it.
zentrio_add_bench(bench_engine_switch
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine_switch.cpp
  LIBS engine)
target_include_directories(bench_engine_switch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/engine)
target_compile_definitions(bench_engine_switch PRIVATE
  BENCH_BIN_FOLDER="$<TARGET_FILE_DIR:netsh>")
add_dependencies(bench_engine_switch netsh netsh-dhcp-script)
