project_benchmark(ground_spans_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ground_spans.cpp LINKS rastel_core)
