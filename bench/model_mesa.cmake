# The model draw on tessellated spheres against Mesa's llvmpipe through EGL.
find_package(OpenGL COMPONENTS OpenGL EGL)
if(OpenGL_EGL_FOUND AND OpenGL_OpenGL_FOUND)
  project_benchmark(model_mesa_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_mesa.cpp LINKS rastel_core OpenGL::EGL OpenGL::OpenGL)
endif()
