# The texture cache from rastel's static archive, outside a JVM.
project_benchmark(rastel_texturecache_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/rastel_texturecache.cpp LINKS rastel_core)
