# GoogleTest for the Windows build. Debian packages it only for the host, so the cross build
# compiles it from Debian's sources with the cross compiler; find_package(GTest) lands here
# through GTest_DIR, which the toolchain file sets.
if(NOT TARGET GTest::gtest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${NVTALLY_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
set(GTest_FOUND TRUE)
