# Unscaled, masked and tiled sprite blits against pixman and memcpy, and the
# scaled, depth-tested and transformed blits against pixman's transformed
# composites (built when pixman is found).
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)
endif()
if(PIXMAN_FOUND)
  project_benchmark(draw2d_blits_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/draw2d_blits.cpp
                    LINKS rastel_core PkgConfig::PIXMAN)
  # The full span mask is built by the tests' own helper.
  target_include_directories(draw2d_blits_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/cpp)
  project_benchmark(draw2d_scaledblits_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/draw2d_scaledblits.cpp
                    LINKS rastel_core PkgConfig::PIXMAN)
endif()
