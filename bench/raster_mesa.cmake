# The rasteriser against Mesa's llvmpipe through EGL (surfaceless, one thread).
find_package(OpenGL COMPONENTS OpenGL EGL)
if(OpenGL_EGL_FOUND AND OpenGL_OpenGL_FOUND)
  project_benchmark(raster_mesa_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/raster_mesa.cpp LINKS rastel_core OpenGL::EGL OpenGL::OpenGL)
endif()
