list(APPEND NVTALLY_CORE_TESTS viewers/caller_details_test.cpp viewers/server_log_test.cpp)
