# The device context's state cache over the Direct3D stand-in, outside a JVM.
project_benchmark(quildx_statecache_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/quildx_statecache.cpp LINKS quildx_core d3d9standin)
