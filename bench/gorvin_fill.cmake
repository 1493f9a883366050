# gorvin's objects with tavrin's static archive, without libtavrin.so, so that
# the benchmark runs outside a JVM.
add_executable(gorvin_fill_bench ${CMAKE_CURRENT_LIST_DIR}/gorvin_fill.cpp $<TARGET_OBJECTS:gorvin_core>)
target_link_libraries(gorvin_fill_bench PRIVATE tavrin_core benchmark::benchmark)
