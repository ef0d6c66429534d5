set(NVTALLY_PLATFORM_SOURCES src/platform/host_common.cpp)
if(WIN32)
  list(APPEND NVTALLY_PLATFORM_SOURCES src/platform/host_win32.cpp)
else()
  list(APPEND NVTALLY_PLATFORM_SOURCES src/platform/host_posix.cpp
       src/platform/command_interpreter_posix.cpp)
endif()
