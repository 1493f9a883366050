# Fills, scroll and presentation of a 1024 x 768 frame.
add_executable(canvas_bench ${CMAKE_CURRENT_SOURCE_DIR}/canvas.cpp)
target_compile_options(canvas_bench PRIVATE -msse2 -ffp-contract=off -fwrapv -Wall -Wextra)
target_link_libraries(canvas_bench PRIVATE benchmark::benchmark benchmark::benchmark_main rastel_core)
