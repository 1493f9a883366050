# The rasteriser against Mesa's llvmpipe through EGL (surfaceless, one thread).
find_package(OpenGL COMPONENTS OpenGL EGL)
if(OpenGL_EGL_FOUND AND OpenGL_OpenGL_FOUND)
  add_executable(raster_mesa_bench ${CMAKE_CURRENT_LIST_DIR}/raster_mesa.cpp)
  target_compile_options(raster_mesa_bench PRIVATE -msse2 -ffp-contract=off -fwrapv)
  target_link_libraries(raster_mesa_bench PRIVATE rastel_core benchmark::benchmark OpenGL::EGL OpenGL::OpenGL)
endif()
