# The Windows build of the Qt-free tests, included by tests/CMakeLists.txt when WIN32.
#
# Every test file builds for Windows too, except those that drive POSIX processes themselves
# (fork, kill, a POSIX shell): a test file that includes one of the POSIX headers below is left
# out. platform/*_win32_test.cpp has the Windows tests of the same things, and scripts/test-windows
# runs the Windows program itself.
set(NVTALLY_POSIX_HEADERS "#include <(unistd|fcntl|sys/wait)\\.h>")
# Removes the POSIX-only files from the list of test files named `list`.
function(nvtally_drop_posix_only_tests list)
  set(posix_only_tests)
  foreach(test IN LISTS ${list})
    file(STRINGS ${PROJECT_SOURCE_DIR}/tests/${test} posix REGEX "${NVTALLY_POSIX_HEADERS}" LIMIT_COUNT 1)
    if(posix)
      list(APPEND posix_only_tests ${test})
    endif()
  endforeach()
  if(posix_only_tests)
    set(kept ${${list}})
    list(REMOVE_ITEM kept ${posix_only_tests})
    set(${list} ${kept} PARENT_SCOPE)
    list(JOIN posix_only_tests ", " posix_only)
    message(STATUS "POSIX-only tests, not in the Windows runner: ${posix_only}")
  endif()
endfunction()
nvtally_drop_posix_only_tests(NVTALLY_CORE_TESTS)

list(APPEND NVTALLY_CORE_TESTS
  platform/console_relay_win32_test.cpp
  platform/host_win32_test.cpp
  platform/locked_logs_win32_test.cpp
)
# The support code's other process is the probe below.
set(NVTALLY_TEST_SUPPORT_HOST support/other_process_lock_win32.cpp support/child_process_win32.cpp)

# The second process of the lock and command-line tests; it must lie beside the runner.
add_executable(nvtally_host_probe platform/host_probe_win32.cpp)
target_link_libraries(nvtally_host_probe PRIVATE nvtally_batch)
cmake_language(DEFER CALL add_dependencies nvtally_core_tests nvtally_host_probe)
