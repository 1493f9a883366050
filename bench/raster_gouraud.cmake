project_benchmark(raster_gouraud_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/raster_gouraud.cpp LINKS rastel_core)
