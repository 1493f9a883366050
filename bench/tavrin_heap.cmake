add_executable(tavrin_heap_bench ${CMAKE_CURRENT_LIST_DIR}/tavrin_heap.cpp)
target_link_libraries(tavrin_heap_bench PRIVATE tavrin_core benchmark::benchmark)
