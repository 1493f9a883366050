# The texture cache from rastel's static archive, outside a JVM.
add_executable(rastel_texturecache_bench ${CMAKE_CURRENT_LIST_DIR}/rastel_texturecache.cpp)
target_link_libraries(rastel_texturecache_bench PRIVATE rastel_core benchmark::benchmark)
