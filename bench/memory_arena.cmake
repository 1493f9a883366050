add_executable(memory_arena_bench ${CMAKE_CURRENT_LIST_DIR}/memory_arena.cpp)
target_link_libraries(memory_arena_bench PRIVATE rastel_core benchmark::benchmark)
