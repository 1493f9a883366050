# The ground's tile draw over a 16 x 16 ground seen at 45 degrees, against
# Mesa's llvmpipe through EGL on the same screen triangles.
find_package(OpenGL COMPONENTS OpenGL EGL)
if(OpenGL_EGL_FOUND AND OpenGL_OpenGL_FOUND)
  project_benchmark(ground_tiledraw_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ground_tiledraw.cpp LINKS rastel_core OpenGL::EGL OpenGL::OpenGL)
endif()
