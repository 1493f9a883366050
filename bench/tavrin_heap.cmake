project_benchmark(tavrin_heap_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/tavrin_heap.cpp LINKS tavrin_core)
