list(APPEND NVTALLY_CORE_TESTS
  maintenance/early_flush_test.cpp
  maintenance/kept_lines_test.cpp
  maintenance/log_trim_test.cpp
  maintenance/trim_crash_test.cpp
  maintenance/trim_logs_test.cpp
)
