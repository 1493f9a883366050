# The demo scene's frame, drawn from Java in a JVM started inside the
# benchmark, against llvmpipe through EGL on the triangles it records.
find_package(OpenGL COMPONENTS OpenGL EGL)
if(OpenGL_EGL_FOUND AND OpenGL_OpenGL_FOUND)
  # The renderer as the benchmark's JVM loads it: librastel's whole archive
  # plus the triangle recorder.
  add_library(demo_rastel SHARED ${CMAKE_CURRENT_LIST_DIR}/demo_recorder.cpp)
  target_compile_options(demo_rastel PRIVATE ${PROJECT_CODE_FLAGS})
  target_link_libraries(demo_rastel PRIVATE -Wl,--whole-archive rastel_core -Wl,--no-whole-archive)
  target_link_options(demo_rastel PRIVATE -Wl,--no-undefined -Wl,-z,defs)
  # libjsig first: the JVM's signal chaining, since the renderer installs
  # signal handlers (the tests preload it).
  project_benchmark(demo_frame_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/demo_frame.cpp
    LINKS -Wl,--no-as-needed ${JAVA_HOME_DIR}/lib/libjsig.so demo_rastel ${JAVA_JVM_LIBRARY} OpenGL::EGL OpenGL::OpenGL)
  target_include_directories(demo_frame_bench PRIVATE ${JNI_INCLUDE_DIRS})
  target_compile_definitions(demo_frame_bench PRIVATE DEMO_CLASSES="${PROJECT_BINARY_DIR}/java/classes"
    DEMO_RASTEL="$<TARGET_FILE:demo_rastel>")
  add_dependencies(demo_frame_bench java_classes)
endif()
