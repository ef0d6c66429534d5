# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, so the
# standard library's threads and mutexes are all there). Everything is linked statically, so
# nvtally.exe and the test runner need no DLL beside them, on Windows or under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NVTALLY_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NVTALLY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NVTALLY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${NVTALLY_MINGW_PREFIX}-windres)

# Libraries for Windows come from the mingw-w64 root, and from any root given on the command
# line (-DCMAKE_FIND_ROOT_PATH=<a Qt 6 built for mingw-w64>).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${NVTALLY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Lets CTest and gtest_discover_tests run the Windows programs here, under Wine.
find_program(NVTALLY_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(NVTALLY_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NVTALLY_WINE64})
endif()

# GoogleTest from Debian's sources (package googletest), built by this cross build.
set(NVTALLY_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows tests")
set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-gtest CACHE PATH "")
