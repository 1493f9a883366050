# Breakpad's Linux client as the static library breakpad_client, compiled from
# the npm package minidump 0.26.0 with our patch applied. scripts/setup.sh
# fetches the tarball into build/_deps; each build tree unpacks and patches its
# own copy under _deps/minidump, whose bin/linux-x64 holds the minidump_dump and
# minidump_stackwalk that the tests read dumps with.
set(breakpad_archive_name minidump-0.26.0.tgz)
set(breakpad_patch ${PROJECT_SOURCE_DIR}/cmake/breakpad-thread-suspension.patch)
set(breakpad_package ${PROJECT_BINARY_DIR}/_deps/minidump)
set(BREAKPAD_BIN ${breakpad_package}/bin/linux-x64)

set(breakpad_archive ${PROJECT_BINARY_DIR}/_deps/${breakpad_archive_name})
if(NOT EXISTS ${breakpad_archive} AND EXISTS ${PROJECT_SOURCE_DIR}/build/_deps/${breakpad_archive_name})
  set(breakpad_archive ${PROJECT_SOURCE_DIR}/build/_deps/${breakpad_archive_name})
endif()
if(NOT EXISTS ${breakpad_archive})
  message(STATUS "Fetching ${breakpad_archive_name} with npm")
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/cmake/breakpad_fetch.sh ${PROJECT_BINARY_DIR}/_deps
                  RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "Breakpad is missing: run scripts/setup.sh")
  endif()
endif()

# Unpack and patch again whenever the archive or the patch changes.
file(SHA256 ${breakpad_archive} archive_hash)
file(SHA256 ${breakpad_patch} patch_hash)
set(breakpad_stamp "${archive_hash} ${patch_hash}")
set(breakpad_stamp_file ${breakpad_package}/.unpacked)
set(unpacked_stamp "")
if(EXISTS ${breakpad_stamp_file})
  file(READ ${breakpad_stamp_file} unpacked_stamp)
endif()
if(NOT unpacked_stamp STREQUAL breakpad_stamp)
  file(REMOVE_RECURSE ${breakpad_package} ${PROJECT_BINARY_DIR}/_deps/unpack)
  file(ARCHIVE_EXTRACT INPUT ${breakpad_archive} DESTINATION ${PROJECT_BINARY_DIR}/_deps/unpack)
  file(RENAME ${PROJECT_BINARY_DIR}/_deps/unpack/package ${breakpad_package})
  file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/_deps/unpack)
  execute_process(COMMAND patch -p1 --quiet -i ${breakpad_patch}
                  WORKING_DIRECTORY ${breakpad_package} RESULT_VARIABLE patched)
  if(NOT patched EQUAL 0)
    message(FATAL_ERROR "${breakpad_patch} does not apply to ${breakpad_archive_name}")
  endif()
  file(WRITE ${breakpad_stamp_file} "${breakpad_stamp}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${breakpad_patch} ${breakpad_archive})

# The sources of the package's libbreakpad_client.a, without its configure step.
set(breakpad_src ${breakpad_package}/deps/breakpad/src)
add_library(breakpad_client STATIC
  ${breakpad_src}/client/linux/crash_generation/crash_generation_client.cc
  ${breakpad_src}/client/linux/crash_generation/crash_generation_server.cc
  ${breakpad_src}/client/linux/dump_writer_common/thread_info.cc
  ${breakpad_src}/client/linux/dump_writer_common/ucontext_reader.cc
  ${breakpad_src}/client/linux/handler/exception_handler.cc
  ${breakpad_src}/client/linux/handler/minidump_descriptor.cc
  ${breakpad_src}/client/linux/log/log.cc
  ${breakpad_src}/client/linux/microdump_writer/microdump_writer.cc
  ${breakpad_src}/client/linux/minidump_writer/linux_core_dumper.cc
  ${breakpad_src}/client/linux/minidump_writer/linux_dumper.cc
  ${breakpad_src}/client/linux/minidump_writer/linux_ptrace_dumper.cc
  ${breakpad_src}/client/linux/minidump_writer/minidump_writer.cc
  ${breakpad_src}/client/linux/minidump_writer/pe_file.cc
  ${breakpad_src}/client/minidump_file_writer.cc
  ${breakpad_src}/common/convert_UTF.cc
  ${breakpad_src}/common/md5.cc
  ${breakpad_src}/common/string_conversion.cc
  ${breakpad_src}/common/linux/elf_core_dump.cc
  ${breakpad_src}/common/linux/elfutils.cc
  ${breakpad_src}/common/linux/file_id.cc
  ${breakpad_src}/common/linux/guid_creator.cc
  ${breakpad_src}/common/linux/linux_libc_support.cc
  ${breakpad_src}/common/linux/memory_mapped_file.cc
  ${breakpad_src}/common/linux/safe_readlink.cc)
# Not instrumented in the sanitizer build: it runs in a cloned child process
# that ptraces its parent, which the sanitizers' runtime does not expect.
set_property(TARGET breakpad_client PROPERTY COMPILE_OPTIONS "")
target_compile_options(breakpad_client PRIVATE -w -fvisibility=hidden -fvisibility-inlines-hidden)
target_compile_definitions(breakpad_client PRIVATE HAVE_GETCONTEXT HAVE_SYS_RANDOM_H HAVE_GETRANDOM)
target_include_directories(breakpad_client SYSTEM PUBLIC ${breakpad_src} ${breakpad_package}/deps)
target_link_libraries(breakpad_client PUBLIC Threads::Threads)
