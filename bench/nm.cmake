# A static switch through NetworkManager end to end against nmcli making the same lasting
# change. Needs root: it starts NetworkManager confined to namespaces of its own.
zentrio_add_bench(bench_nm_switch
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_nm_switch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/netns/NmNamespace.cpp
  LIBS engine Qt6::Core)
target_include_directories(bench_nm_switch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/engine
  ${CMAKE_CURRENT_LIST_DIR}/../tests/netns)
target_compile_definitions(bench_nm_switch PRIVATE BENCH_BIN_FOLDER="$<TARGET_FILE_DIR:netsh>")
add_dependencies(bench_nm_switch netsh netsh-dhcp-script)
