# Lines, circles and span-mask fills against plain loops, fillrect and memset.
project_benchmark(draw2d_shapes_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/draw2d_shapes.cpp LINKS rastel_core)
# The span mask is built by the tests' own helper.
target_include_directories(draw2d_shapes_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/cpp)
