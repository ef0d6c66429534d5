add_executable(nvtally_trends_tests trends/day_scan_test.cpp trends/figures_test.cpp
  trends/cli_test.cpp)
target_link_libraries(nvtally_trends_tests PRIVATE nvtally_trends nvtally_test_support
  GTest::gtest_main)
gtest_discover_tests(nvtally_trends_tests DISCOVERY_MODE PRE_TEST)
