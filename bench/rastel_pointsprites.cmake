# The render state's point sprites against direct calls of the blits and fills they end in.
project_benchmark(rastel_pointsprites_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/rastel_pointsprites.cpp LINKS rastel_core)
