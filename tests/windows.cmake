# The Windows build of the Qt-free tests, included by tests/CMakeLists.txt when WIN32. Every test
# file builds for Windows too, except the few below that drive POSIX processes or locks
# themselves; platform/ has the Windows tests of the same things.
set(NVTALLY_POSIX_ONLY_TESTS
  core/scan_test.cpp     # another process's lock by fork() and fcntl()
  core/startup_test.cpp  # the program run through a POSIX shell, <sys/wait.h>
  maintenance/trim_logs_test.cpp  # another process's lock by fork() and fcntl()
)
list(REMOVE_ITEM NVTALLY_CORE_TESTS ${NVTALLY_POSIX_ONLY_TESTS})
list(APPEND NVTALLY_CORE_TESTS
  platform/child_process_win32.cpp
  platform/host_win32_test.cpp
  platform/locked_logs_win32_test.cpp
)

# The second process of the lock and command-line tests; it must lie beside the runner.
add_executable(nvtally_host_probe platform/host_probe_win32.cpp)
target_link_libraries(nvtally_host_probe PRIVATE nvtally_core)
cmake_language(DEFER CALL add_dependencies nvtally_core_tests nvtally_host_probe)
