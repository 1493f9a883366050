# The device context's state cache over the Direct3D stand-in, outside a JVM.
add_executable(quildx_statecache_bench ${CMAKE_CURRENT_LIST_DIR}/quildx_statecache.cpp)
target_link_libraries(quildx_statecache_bench PRIVATE quildx_core d3d9standin benchmark::benchmark)
