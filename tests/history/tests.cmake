list(APPEND NVTALLY_CORE_TESTS history/history_file_test.cpp history/history_read_only_test.cpp)
