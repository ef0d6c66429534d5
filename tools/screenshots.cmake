# nvtally_screenshots, the pictures of the windows for docs/: built on the window tests' fixture,
# so it is defined beside them, but it is a tool that CTest never runs.
add_executable(nvtally_screenshots ${CMAKE_CURRENT_LIST_DIR}/screenshots.cpp)
target_include_directories(nvtally_screenshots PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(nvtally_screenshots PRIVATE nvtally_gui nvtally_test_support GTest::gtest)
nvtally_check_static_qt_copies(nvtally_screenshots)
