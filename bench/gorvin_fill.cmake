# gorvin's objects with tavrin's static archive, without libtavrin.so, so that
# the benchmark runs outside a JVM.
project_benchmark(gorvin_fill_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/gorvin_fill.cpp $<TARGET_OBJECTS:gorvin_core> LINKS tavrin_core)
