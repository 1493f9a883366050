# The render state's point sprites against direct calls of the blits and fills they end in.
add_executable(rastel_pointsprites_bench ${CMAKE_CURRENT_LIST_DIR}/rastel_pointsprites.cpp)
target_compile_options(rastel_pointsprites_bench PRIVATE -msse2 -ffp-contract=off -fwrapv -Wall -Wextra)
target_link_libraries(rastel_pointsprites_bench PRIVATE rastel_core benchmark::benchmark benchmark::benchmark_main)
