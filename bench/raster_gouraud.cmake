add_executable(raster_gouraud_bench ${CMAKE_CURRENT_LIST_DIR}/raster_gouraud.cpp)
target_compile_options(raster_gouraud_bench PRIVATE -msse2 -ffp-contract=off -fwrapv)
target_link_libraries(raster_gouraud_bench PRIVATE rastel_core benchmark::benchmark)
