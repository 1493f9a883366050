# Fills, scroll and presentation of a 1024 x 768 frame.
project_benchmark(canvas_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp LINKS rastel_core)
