list(APPEND NVTALLY_CORE_TESTS core/text_test.cpp core/line_reader_test.cpp core/tally_test.cpp core/scan_test.cpp core/session_parser_test.cpp core/startup_test.cpp
     core/work_files_test.cpp core/log_access_test.cpp core/replace_file_test.cpp core/line_kinds_test.cpp core/demo_logs_test.cpp core/generated_size_test.cpp core/failure_text_test.cpp core/usage_test.cpp platform/lock_wait_test.cpp)
list(APPEND NVTALLY_CORE_TESTS core/scan_reference.cpp core/scan_compare_test.cpp core/follow_test.cpp
     core/log_search_test.cpp core/range_search_test.cpp core/unlisted_logs_test.cpp
     platform/change_watch_test.cpp)
list(APPEND NVTALLY_CORE_TESTS help/help_file_test.cpp)
if(NOT WIN32)
  list(APPEND NVTALLY_CORE_TESTS platform/start_program_posix_test.cpp)
endif()
list(APPEND NVTALLY_CORE_TESTS platform/resolved_path_test.cpp)
