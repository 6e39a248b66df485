# Platform layer: registry reads and writes through the file-backed store.
zentrio_add_bench(bench_os_registry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/os/RegistryBench.cpp
  LIBS os os_memory)
set_target_properties(bench_os_registry PROPERTIES AUTOMOC OFF)
