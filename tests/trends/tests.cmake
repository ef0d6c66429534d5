set(NVTALLY_TRENDS_TESTS trends/day_scan_test.cpp trends/figures_test.cpp trends/cli_test.cpp
  trends/page_test.cpp trends/history_trim_test.cpp trends/history_trim_crash_test.cpp
  trends/trim_history_test.cpp trends/history_unreadable_test.cpp)
if(WIN32)
  nvtally_drop_posix_only_tests(NVTALLY_TRENDS_TESTS)
endif()
add_executable(nvtally_trends_tests ${NVTALLY_TRENDS_TESTS} trends/history_board.cpp)
target_link_libraries(nvtally_trends_tests PRIVATE nvtally_test_support
  GTest::gtest_main)
gtest_discover_tests(nvtally_trends_tests DISCOVERY_MODE PRE_TEST)
if(NOT WIN32)
  add_test(NAME TrendsPageRendersInChromium
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/trends/render_page.sh $<TARGET_FILE:nvtally-trends>
            $<TARGET_FILE:nvtally_make_logs>)
  set_tests_properties(TrendsPageRendersInChromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
