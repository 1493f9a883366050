# The ground's tile draw over a 16 x 16 ground seen at 45 degrees.
project_benchmark(ground_tiledraw_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ground_tiledraw.cpp LINKS rastel_core)
