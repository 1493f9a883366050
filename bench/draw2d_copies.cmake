# Rectangle copies between targets and the sprite grab's opaque copy, against memcpy.
project_benchmark(draw2d_copies_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/draw2d_copies.cpp LINKS rastel_core)
