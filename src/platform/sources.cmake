set(NVTALLY_PLATFORM_SOURCES src/platform/host_common.cpp)
if(WIN32)
  list(APPEND NVTALLY_PLATFORM_SOURCES
       src/platform/host_changes_win32.cpp
       src/platform/host_console_win32.cpp
       src/platform/host_directory_win32.cpp
       src/platform/host_errors_win32.cpp
       src/platform/host_executable_win32.cpp
       src/platform/host_files_win32.cpp
       src/platform/host_library_win32.cpp
       src/platform/host_locks_win32.cpp
       src/platform/host_processes_win32.cpp
       src/platform/host_processors_win32.cpp
       src/platform/host_session_win32.cpp)
else()
  # By concern; the *_linux files are the ones a port to another POSIX system rewrites.
  list(APPEND NVTALLY_PLATFORM_SOURCES
       src/platform/command_interpreter_posix.cpp
       src/platform/host_changes_linux.cpp
       src/platform/host_directory_posix.cpp
       src/platform/host_display_linux.cpp
       src/platform/host_errors_posix.cpp
       src/platform/host_executable_linux.cpp
       src/platform/host_files_posix.cpp
       src/platform/host_library_posix.cpp
       src/platform/host_locks_linux.cpp
       src/platform/host_processes_posix.cpp
       src/platform/host_processors_linux.cpp
       src/platform/host_rename_linux.cpp
       src/platform/host_session_posix.cpp)
endif()
