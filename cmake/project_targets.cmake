# Helpers shared by every directory.
#
# project_library(NAME DIR [LINKS ...]): compiles every .cpp below DIR into a
# static archive NAME_core (hidden visibility, position independent) and the
# shared object libNAME.so from it. Tests link NAME_core, so they reach the
# library's internals; Java loads libNAME.so.
function(project_library name dir)
  cmake_parse_arguments(ARG "" "" "LINKS;CORE_LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  add_library(${name}_core STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp ${sources})
  target_compile_options(${name}_core PRIVATE ${PROJECT_CODE_FLAGS})
  target_include_directories(${name}_core PUBLIC ${PROJECT_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
  target_link_libraries(${name}_core PUBLIC ${ARG_CORE_LINKS} ${ARG_LINKS})
  add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${name}_core -Wl,--no-whole-archive ${ARG_LINKS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,-z,defs)
endfunction()

# project_gtest(NAME DIR LINKS ...): one GoogleTest binary of every .cpp in DIR,
# run by CTest with the label "cpp" (in the sanitizer build, under the
# project's leak check).
function(project_gtest name dir)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${PROJECT_NUMERIC_FLAGS} ${PROJECT_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main Threads::Threads ${JAVA_JVM_LIBRARY})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/cpp)
  set(properties LABELS cpp)
  if(PROJECT_LEAK_CHECK)
    list(APPEND properties ENVIRONMENT ${PROJECT_LEAK_CHECK})
  endif()
  gtest_discover_tests(${name} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
endfunction()

# project_testhooks([LINKS ...] [NONCALL_EXCEPTIONS]): the test-only JNI
# library of a tests/java/<area> folder, lib<area>testhooks.so, built from every
# .cpp in its native/ folder and loaded beside the real libraries by the
# folder's hook classes (package testhooks). The archives it links keep their
# JNI natives out of its exports, so the JVM binds the fixture classes to the
# real library alone. NONCALL_EXCEPTIONS lets a hardware fault inside it
# unwind like the renderer's own code.
function(project_testhooks)
  cmake_parse_arguments(ARG "NONCALL_EXCEPTIONS" "" "LINKS" ${ARGN})
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(name ${area}testhooks)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/native/*.cpp)
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} -Wl,--exclude-libs,ALL)
  target_compile_options(${name} PRIVATE ${PROJECT_NUMERIC_FLAGS} ${PROJECT_WARNING_FLAGS})
  if(ARG_NONCALL_EXCEPTIONS)
    target_compile_options(${name} PRIVATE -fnon-call-exceptions)
  endif()
endfunction()

# project_benchmark(NAME SOURCES ... [LINKS ...]): a Google Benchmark program
# built with the libraries' numeric flags, so it measures the code they ship.
function(project_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PROJECT_NUMERIC_FLAGS} ${PROJECT_WARNING_FLAGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
endfunction()

# project_junit(AREA [DISPLAY]): runs every *Test.java of tests/java/AREA
# (default package) in one JVM under the JNI checker, with libjsig preloaded
# for signal chaining. A JNI warning fails the test. In the sanitizer build the
# JVM preloads the sanitizer runtime too. DISPLAY runs the JVM under its own
# Xvfb server.
function(project_junit area)
  cmake_parse_arguments(ARG "DISPLAY" "" "" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/java/${area}/*Test.java)
  set(selects)
  foreach(t ${tests})
    get_filename_component(cls ${t} NAME_WE)
    list(APPEND selects --select-class ${cls})
  endforeach()
  if(NOT selects)
    return()
  endif()
  set(cmd ${PROJECT_SOURCE_DIR}/cmake/run_java.sh)
  if(ARG_DISPLAY)
    # Display numbers are handed out here in turn (eight per build tree) and
    # offset per build tree, so that suites of several trees on one machine
    # never share a display.
    get_property(served GLOBAL PROPERTY PROJECT_DISPLAYS_SERVED)
    if(NOT served)
      set(served 0)
    endif()
    if(served GREATER_EQUAL 8)
      message(FATAL_ERROR "more than eight Java suites want a display: widen the block in project_junit")
    endif()
    math(EXPR next "${served} + 1")
    set_property(GLOBAL PROPERTY PROJECT_DISPLAYS_SERVED ${next})
    string(MD5 treehash ${PROJECT_BINARY_DIR})
    string(SUBSTRING ${treehash} 0 3 treehash)
    math(EXPR display "0x${treehash} * 8 + 200 + ${served}")
    # -noreset: the server would otherwise reset whenever its last client
    # leaves, refusing or dropping a connection opened meanwhile (a child JVM
    # starting as another ends).
    set(cmd xvfb-run -n ${display} -s "-screen 0 1280x1024x24 -noreset" ${cmd})
  endif()
  add_test(NAME java_${area}
    COMMAND ${cmd} org.junit.platform.console.ConsoleLauncher
            --disable-banner --details=summary --fail-if-no-tests ${selects})
  set(environment PROJECT_BUILD_DIR=${PROJECT_BINARY_DIR} JAVA_HOME_DIR=${JAVA_HOME_DIR})
  if(JVM_SANITIZER_PRELOAD)
    # The JVM keeps its own signal handling (it faults on purpose). The leak
    # check stays off: its tracer faults while it stops HotSpot's threads, and
    # what Java objects own is reachable only through the Java heap, which it
    # does not scan.
    list(APPEND environment JVM_PRELOAD=${JVM_SANITIZER_PRELOAD}
      ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:allow_user_segv_handler=1:detect_leaks=0:allocator_may_return_null=1
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
  endif()
  set_tests_properties(java_${area} PROPERTIES LABELS java TIMEOUT 600
    ENVIRONMENT "${environment}"
    FAIL_REGULAR_EXPRESSION "WARNING in native method|WARNING: JNI local refs|Warning: |FATAL ERROR in native method|UnsatisfiedLinkError|ERROR: AddressSanitizer|runtime error: ")
endfunction()
