# A line of glyphs through the three glyph draws, beside pixman's OVER of a
# solid colour through the same glyphs as a8 masks (built when pixman is found).
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)
endif()
if(PIXMAN_FOUND)
  add_executable(rastel_glyphs_bench ${CMAKE_CURRENT_LIST_DIR}/rastel_glyphs.cpp)
  target_compile_options(rastel_glyphs_bench PRIVATE -msse2 -ffp-contract=off -fwrapv -Wall -Wextra)
  # The glyph sets are laid out by the tests' own helper.
  target_include_directories(rastel_glyphs_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/cpp)
  target_link_libraries(rastel_glyphs_bench PRIVATE rastel_core benchmark::benchmark benchmark::benchmark_main
                        PkgConfig::PIXMAN)
endif()
