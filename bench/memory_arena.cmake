project_benchmark(memory_arena_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory_arena.cpp LINKS rastel_core)
